/*
 * Fills the monthly review request from the parent's three ratings and child. Only a non-empty uid
 * and child id are required, and the suggestion property goes along whenever it is set.
 */
#include "models/handlers/SPWPostReviewHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWPostReviewHandler::setupWithPostReview(const std::optional<QString>& uid,
                                               const std::optional<QString>& childID,
                                               int teacherRating, int mealRating,
                                               int schoolBusRating) {
    // The ratings go out unchecked, so any int, a negative one included, is sent as text. Only the
    // two ids can fail the setup, which is why the failure text names just those.
    SPWRequestSetup(*this, QStringLiteral("School/sendEvaluation"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("childId"), childID)
        .value(QStringLiteral("teacherRating"), teacherRating)
        .value(QStringLiteral("mealRating"), mealRating)
        .value(QStringLiteral("schoolBusRating"), schoolBusRating)
        .optional(QStringLiteral("suggestion"), m_sugestion)
        .done(QStringLiteral("param wrong:uid:%1,childID:%2")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(childID)));
}
