/*
 * Sets up the identity switch with the identity as a checked parameter; the text given to done()
 * names the value through SPWRequestSetup::describe().
 */
#include "models/handlers/SPWChangeIdentityHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWChangeIdentityHandler::ChangeIdentifyWithCurrentIdentify(
    const std::optional<QString>& identity) {
    SPWRequestSetup(*this, QStringLiteral("user/switchIdentity"))
        .valid(QStringLiteral("identity"), identity)
        .done(QStringLiteral("identity wrong:%1").arg(SPWRequestSetup::describe(identity)));
}
