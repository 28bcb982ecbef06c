/*
 * Fills the requests that read and change the user's push settings; neither setup can fail.
 */
#include "models/handlers/SPWPushConfHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWPushConfHandler::setupPushConfWithType(qint64 type, bool isOpen) {
    // The switch goes out as "1" or "0" through flag(), and the type as decimal text.
    SPWRequestSetup(*this, QStringLiteral("user/pushConfig"))
        .value(QStringLiteral("type"), type)
        .flag(QStringLiteral("isOpen"), isOpen)
        .done(QString());
}

void SPWPushConfHandler::setupGetPushConfig() {
    SPWRequestSetup(*this, QStringLiteral("user/getPushConfig")).done(QString());
}
