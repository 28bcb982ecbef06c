/*
 * Requests the relation kinds from comment/getParenthoodList with no parameters.
 */
#include "models/handlers/SPWParentHoodListHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWParentHoodListHandler::setupGetHoodList() {
    SPWRequestSetup(*this, QStringLiteral("comment/getParenthoodList")).done(QString());
}
