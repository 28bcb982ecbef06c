/*
 * Fills the mark-all-read request, which carries no parameters of its own and cannot fail its
 * setup.
 */
#include "models/handlers/SPWReadMessageHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWReadMessageHandler::setupReadMessage() {
    SPWRequestSetup(*this, QStringLiteral("common/ReadPushMessage")).done(QString());
}
