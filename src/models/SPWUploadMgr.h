#pragma once

#include <QObject>
#include <QString>
#include <optional>

// Fetches the cloud object store's upload token and keeps it for the photo upload. The token is
// a write credential for the store, so it lives in the keychain (item "SPW_QINIU_TOKEN"), never
// in the plain settings file. Main thread only.
class SPWUploadMgr : public QObject {
    Q_OBJECT
public:
    static SPWUploadMgr* GetInstance();
    // Tests start each case without an instance; a reply for the old one still stores its token.
    static void resetInstance();

    // Queues the token request. A successful reply replaces the kept token (a reply without one
    // removes it); a failure is logged and keeps the token as it is. A reply that comes after
    // the login changed (a sign-out, another user) belongs to nobody and is dropped.
    void getQiNiuToken();
    // Removes the kept token (signing out).
    static void forgetUploadToken();

    // The kept token; nothing before the first successful fetch.
    static std::optional<QString> uploadToken();
    static constexpr QLatin1StringView TokenKey{"SPW_QINIU_TOKEN"};

private:
    SPWUploadMgr() = default;
};
