/*
 * Keeps one lazily created manager and keeps the upload token in the keychain under TokenKey.
 * getQiNiuToken builds the token request, remembers whose login asked, and queues it on the
 * session; the completion logs a failure, drops a reply whose login has changed since, and
 * otherwise writes the result to the keychain.
 */
#include "models/SPWUploadMgr.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWGetQiniuTokenHandler.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"

#include <QJsonValue>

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
    // Taken before the request is queued, so the reply can be checked against the login that was
    // current when it was asked for.
    const std::optional<QString> askedFor = SPWSession::sharedInstance()->uid();
    handler->setCompletionHandler([askedFor](const QVariant& result, const OptionalError& error) {
        if (error) {
            SPWLogError(error->description());
            return;
        }
        // Two empty optionals compare equal, so a request asked while signed out still stores its
        // reply if nobody has signed in since.
        if (SPWSession::sharedInstance()->uid() != askedFor) {
            SPWLogError(QStringLiteral("an upload token asked for another login was dropped"));
            return;
        }
        Keychain::setString(TokenKey, resultAs<QString>(result, error));
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWUploadMgr::forgetUploadToken() {
    Keychain::setString(TokenKey, std::nullopt);
}

std::optional<QString> SPWUploadMgr::uploadToken() {
    return Keychain::string(TokenKey);
}
