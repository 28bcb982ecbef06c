/*
 * Both errors share SERVER_ERROR_DOMAIN and code -1; only the message tells them apart.
 */
#include "models/handlers/SPWNetwork.h"

Error SPW_invalidArgumentErrorWithLocalizedMSG(const std::optional<QString>& message) {
    if (message && !message->isEmpty())
        return Error(SERVER_ERROR_DOMAIN, -1, *message);
    return Error(SERVER_ERROR_DOMAIN, -1);
}

Error SPW_invalidresponseData() {
    return Error(SERVER_ERROR_DOMAIN, -1, QStringLiteral("返回数据错误"));
}
