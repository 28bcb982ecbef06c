/*
 * Fetches an upload token from Qiniu/getUploadToken with no parameters. The reply is reduced to
 * the value under "uploadToken" in its data object.
 */
#include "models/handlers/SPWGetQiniuTokenHandler.h"

#include "models/handlers/SPWRequestSetup.h"

#include <QJsonObject>

void SPWGetQiniuTokenHandler::setupGetQiniuToken() {
    SPWRequestSetup(*this, QStringLiteral("Qiniu/getUploadToken")).done(QString());
}

QVariant SPWGetQiniuTokenHandler::processData(const QJsonValue& response) {
    return jsonResult(dataOf(response).toObject().value(QStringLiteral("uploadToken")));
}
