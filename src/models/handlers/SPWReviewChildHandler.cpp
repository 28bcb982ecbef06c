/*
 * Fills the request that sets a child's review state, and echoes the built parameters to the
 * console when the setup succeeds.
 */
#include "models/handlers/SPWReviewChildHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

// The state goes out unchecked. params() is read only after done() returned true, so the logged
// map is the one just handed to this handler.
void SPWReviewChildHandler::setupReviewChild(const std::optional<QString>& childID,
                                             const std::optional<QString>& classID, qint64 state) {
    // The text names the class id whichever of the two ids was refused.
    if (SPWRequestSetup(*this, QStringLiteral("child/updateChildReviewState"))
            .valid(QStringLiteral("classId"), classID)
            .value(QStringLiteral("reviewState"), state)
            .valid(QStringLiteral("childId"), childID)
            .done(QStringLiteral("classID wrong:%1").arg(SPWRequestSetup::describe(classID))))
        SPWLogConsole(Values::describe(QVariant(params().value_or(QVariantMap()))));
}
