/*
 * Requests a child's parent list from school/getParentsInfoList; both the child id and the user id
 * must pass valid().
 */
#include "models/handlers/SPWGetParentsHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetParentsHandler::setupGetParents(const std::optional<QString>& childID,
                                           const std::optional<QString>& uid) {
    // Both ids are quoted in the failure text, so the message shows which one was bad.
    SPWRequestSetup(*this, QStringLiteral("school/getParentsInfoList"))
        .valid(QStringLiteral("childId"), childID)
        .valid(QStringLiteral("uid"), uid)
        .done(QStringLiteral("childID wrong:%1,uid:%2")
                  .arg(SPWRequestSetup::describe(childID), SPWRequestSetup::describe(uid)));
}
