#pragma once

#include "models/SPWUserInfo.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/OperationQueue.h"

#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QVariant>
#include <functional>
#include <memory>

class SPWBaseHandler;

// Who is logged in, for the whole process: the user id and appkey (kept in the keychain), the
// user (kept in the user file), the one HTTP client and the request queue every request runs on.
// Everything but addHandler() and the uid/appkey reads of starting requests runs on the main
// thread.
class SPWSession : public QObject {
    Q_OBJECT
public:
    static SPWSession* sharedInstance();
    // Tests start each case with a new session restored from the current folders.
    static void resetSharedInstance();

    // The only way a request starts. Only the model layer calls it: screens, their view models
    // and widgets send through spw_send (SPWScreenRequest.h), which comes to send() below.
    void addHandler(std::shared_ptr<SPWBaseHandler> handler);
    // Starts the request with `completion` as its completion handler, heard on the main thread
    // also for a request its setup refused (which answers on a worker).
    void send(std::shared_ptr<SPWBaseHandler> handler,
              std::function<void(const QVariant& result, const OptionalError& error)> completion);

    bool isLoggedIn() const;
    // Applies the school chosen on the parent's home first. May be null while isLoggedIn().
    std::shared_ptr<SPWUserInfo> loggedInUser();
    // Replaces the current user and writes the user file.
    void updateUserInfo(std::shared_ptr<SPWUserInfo> user);
    // Queues a refresh of the user from the server. A success stores the user and, for a refresh
    // tagged "teacherVerify" or "parentVerify", posts "updateTeacherAndParendInfo"; a failure
    // changes nothing and is reported to `failed` when one is given (a screen that waits for the
    // refresh hides its progress there).
    void updateUserInfoFromServer(std::function<void(const Error& error)> failed = {});
    void UpdateUserAudiStatus(const std::optional<QString>& status);
    void updateSchoolId(const std::optional<QString>& schoolId);
    void setSessionIdentifier(const std::optional<QString>& identifier);
    std::optional<QString> sessionIdentifier() const { return m_pIdentifier; }
    void updateLoginState(const std::optional<QString>& uid, const std::optional<QString>& token);
    void logout();
    void clearLoginInfo();
    void loadUserInfo();

    std::shared_ptr<SPWUserInfo> getCachedUserInfo() const;
    void cacheUserInfoToFile();
    static QString pathForUserInfo();
    // Whether a user is saved for this start, as loadUserInfo() reads it; reads the file alone,
    // so any thread may ask before the session exists.
    static bool hasCachedUser();
    // When a user is saved, this start's first request is its automatic login: the HTTP library
    // is loaded now (HttpTransport::loadLibrary()) instead of by that request. Any thread, before
    // the session exists.
    static void prepareReturningStart();

    static std::optional<QString> getCachedUID();
    static void cacheUID(const std::optional<QString>& uid);
    static std::optional<QString> getCachedAppKey();
    static void cacheAppKey(const std::optional<QString>& appkey);

    // Safe from any thread.
    std::optional<QString> uid() const;
    std::optional<QString> appkey() const;

    HttpClient* sessionMgr() const { return m_sessionMgr.get(); }
    OperationQueue& handlerQueue() { return *m_handlerQueue; }
    // Held by a starting request from the address check until its task exists.
    QRecursiveMutex& lock() { return m_lock; }

private:
    SPWSession();
    ~SPWSession() override;
    void setupSessionManager();
    void shutDown();

    QRecursiveMutex m_lock;
    mutable QMutex m_credentialsMutex;
    std::optional<QString> m_strSchoolId;
    std::unique_ptr<HttpClient> m_sessionMgr;
    std::optional<QString> m_uid;
    std::shared_ptr<SPWUserInfo> m_userInfo;
    std::unique_ptr<OperationQueue> m_handlerQueue;
    std::optional<QString> m_appkey;
    std::optional<QString> m_pIdentifier;
};
