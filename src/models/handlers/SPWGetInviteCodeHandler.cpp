#include "models/handlers/SPWGetInviteCodeHandler.h"

#include "common/SPWUtilities.h"
#include "models/handlers/SPWRequestSetup.h"

void SPWGetInviteCodeHandler::setupGetInviteCode() {
    // An empty child id asks for the user's own code, exactly like none.
    const OptionalString child = SPWUtilities::isValidString(m_childID) ? m_childID : std::nullopt;
    SPWRequestSetup(*this, QStringLiteral("School/GetInviteCode"))
        .optional(QStringLiteral("childId"), child)
        .done(QString());
}
