/*
 * Keeps the upload token in the keychain under TokenKey. getQiNiuToken() sends the token request
 * through the shared session and stores the reply's text on success. uploadToken() reads the
 * stored token back, so it answers nothing until some request has succeeded. One manager lives in
 * a lazily created global that resetInstance() deletes.
 */
#include "common/SPWUploadMgr.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWGetQiniuTokenHandler.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"

#include <QJsonValue>

const QString SPWUploadMgr::TokenKey = QStringLiteral("SPW_QINIU_TOKEN");

namespace {
SPWUploadMgr* instance = nullptr;
} // namespace

SPWUploadMgr* SPWUploadMgr::GetInstance() {
    if (!instance)
        instance = new SPWUploadMgr();
    return instance;
}

void SPWUploadMgr::resetInstance() {
    delete instance;
    instance = nullptr;
}

void SPWUploadMgr::getQiNiuToken() {
    auto handler = std::make_shared<SPWGetQiniuTokenHandler>();
    handler->setupGetQiniuToken();
    handler->setCompletionHandler([](const QVariant& result, const OptionalError& error) {
        if (error) {
            // A failed request only logs its error, so any token stored before stays in place.
            SPWLogError(error->description());
            return;
        }
        Keychain::setString(TokenKey, resultAs<QString>(result, error));
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

std::optional<QString> SPWUploadMgr::uploadToken() {
    return Keychain::string(TokenKey);
}
