/*
 * Sets up the two family-member decisions, both sent as form POSTs under the key "id", and both
 * checked before the request can go out.
 */
#include "models/handlers/SPWConfirmFamilyHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWConfirmFamilyHandler::setupAgreeFamilyMember(const std::optional<QString>& memberID,
                                                     qint64 auditStatus) {
    // auditStatus goes through value() unchecked, so any number reaches the server as given.
    SPWRequestSetup(*this, QStringLiteral("parent/agreeFamilyMember"))
        .valid(QStringLiteral("id"), memberID)
        .value(QStringLiteral("auditStatus"), auditStatus)
        .done(QStringLiteral("memberID:%1").arg(SPWRequestSetup::describe(memberID)));
}

void SPWConfirmFamilyHandler::setupDeleteMember(const std::optional<QString>& memberID) {
    // Removing a member reuses the same "id" key and message shape as the approval.
    SPWRequestSetup(*this, QStringLiteral("parent/deleteFamilyMember"))
        .valid(QStringLiteral("id"), memberID)
        .done(QStringLiteral("memberID:%1").arg(SPWRequestSetup::describe(memberID)));
}
