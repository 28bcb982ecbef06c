/*
 * Requests a class's comment statistics from class/getCommentStatistics by class id; with no
 * processData override, the reply is left to SPWBaseHandler.
 */
#include "models/handlers/SPWGetLastMonthReviewHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetLastMonthReviewHandler::setupGetLastMonthReviews(const std::optional<QString>& classID) {
    SPWRequestSetup(*this, QStringLiteral("class/getCommentStatistics"))
        .valid(QStringLiteral("classId"), classID)
        .done(QStringLiteral("classID wrong:%1").arg(SPWRequestSetup::describe(classID)));
}
