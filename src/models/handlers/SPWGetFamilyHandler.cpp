/*
 * Requests a child's family members from parent/getFamilyMembers; with no processData override,
 * the reply is left to SPWBaseHandler.
 */
#include "models/handlers/SPWGetFamilyHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetFamilyHandler::setupGetFamily(const std::optional<QString>& childID) {
    SPWRequestSetup(*this, QStringLiteral("parent/getFamilyMembers"))
        .valid(QStringLiteral("childId"), childID)
        .done(QStringLiteral("childID wrong:%1").arg(SPWRequestSetup::describe(childID)));
}
