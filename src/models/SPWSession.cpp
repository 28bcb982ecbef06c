/*
 * Holds the process-wide session: one HTTP client, a queue that runs request handlers, and the
 * login state. The uid and app key are kept in the keychain and guarded by a mutex. The user
 * object is kept in a keyed archive file. The constructor sets up the client and then loads the
 * cached state. On login, updateLoginState stores the uid, derives the app key from the token and
 * a deployment salt, and drops the cached user when the uid changes. logout clears the state. send
 * wraps a completion so that it runs on the main thread. The user object and the school id are not
 * under the mutex.
 */
#include "models/SPWSession.h"

#include "common/SPWUtilities.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWUpdateUserInfoHandler.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/FileKeychainStore.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransportRules.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace {
// Keychain accounts, read when the session is built and rewritten on every login and logout.
constexpr QLatin1StringView UIDAccount("SPWKeyUID");
constexpr QLatin1StringView AppKeyAccount("SPWAPP_KEY");

QBasicMutex instanceMutex;
SPWSession* instance = nullptr;
} // namespace

// The constructor runs under the lock, so the cache is loaded once even when threads race on first
// use.
SPWSession* SPWSession::sharedInstance() {
    QMutexLocker lock(&instanceMutex);
    if (!instance)
        instance = new SPWSession();
    return instance;
}

void SPWSession::resetSharedInstance() {
    SPWSession* old = nullptr;
    {
        QMutexLocker lock(&instanceMutex);
        old = instance;
    }
    if (!old)
        return;
    // Still the shared one while its requests wind down: a worker that asks for the session
    // meanwhile finds this one, stopped, rather than starting another off the main thread.
    old->shutDown();
    {
        QMutexLocker lock(&instanceMutex);
        // Another reset may have cleared or replaced the pointer meanwhile; only this one's entry
        // is cleared.
        if (instance == old)
            instance = nullptr;
    }
    delete old;
}

SPWSession::SPWSession() {
    // The queue and client exist before anything can add a handler; cached state loads last.
    m_handlerQueue = std::make_unique<OperationQueue>(4);
    setupSessionManager();
    loadUserInfo();
}

SPWSession::~SPWSession() {
    shutDown();
    // The queue goes before the client, so no worker outlives the client it uses.
    m_handlerQueue.reset();
    m_sessionMgr.reset();
}

void SPWSession::shutDown() {
    // The transfers stop first, so no reply reaches a session on its way out, and a request
    // still running fails at once, the gateway lookup included. The client itself lives until
    // the queue's workers are done with it.
    m_sessionMgr->shutDown();
    // The wait is capped at 5000 ms.
    m_handlerQueue->waitForDone(5000);
}

void SPWSession::setupSessionManager() {
    m_sessionMgr = std::make_unique<HttpClient>();
    // The same rules as every other transfer of the app.
    const TransportRules rules = TransportRules::fromDeployment();
    m_sessionMgr->setTransferTimeout(rules.stallMs);
    m_sessionMgr->setTransferDeadline(rules.deadlineMs);
    m_sessionMgr->setMaximumBodySize(rules.maxReplyBytes);
}

void SPWSession::addHandler(std::shared_ptr<SPWBaseHandler> handler) {
    // The queue shares ownership of the handler; when it runs is up to the queue.
    m_handlerQueue->addOperation(std::move(handler));
}

void SPWSession::send(
    std::shared_ptr<SPWBaseHandler> handler,
    std::function<void(const QVariant& result, const OptionalError& error)> completion) {
    handler->setCompletionHandler([completion = std::move(completion)](const QVariant& result,
                                                                       const OptionalError& error) {
        // Needs an application object. From a worker thread, the result and error are copied into
        // a call queued on the application object.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            completion(result, error);
        else
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [completion, result, error] { completion(result, error); }, Qt::QueuedConnection);
    });
    addHandler(std::move(handler));
}

std::optional<QString> SPWSession::uid() const {
    QMutexLocker lock(&m_credentialsMutex);
    return m_uid;
}

std::optional<QString> SPWSession::appkey() const {
    QMutexLocker lock(&m_credentialsMutex);
    return m_appkey;
}

bool SPWSession::isLoggedIn() const {
    QMutexLocker lock(&m_credentialsMutex);
    // uid "12" with a non-empty key is logged in, while uid "0", "abc" or a missing uid is not.
    return m_uid && Values::integerValue(QStringView(*m_uid)) >= 1 &&
           SPWUtilities::isValidString(m_appkey);
}

std::shared_ptr<SPWUserInfo> SPWSession::loggedInUser() {
    // Writes the school id into the stored user itself whenever one is set; the empty text that
    // logout stores stops this.
    if (m_strSchoolId && !m_strSchoolId->isEmpty() && m_userInfo)
        m_userInfo->setSchoolID(m_strSchoolId);
    return m_userInfo;
}

void SPWSession::updateUserInfo(std::shared_ptr<SPWUserInfo> user) {
    m_userInfo = std::move(user);
    // Every update rewrites the archive file.
    cacheUserInfoToFile();
}

void SPWSession::updateUserInfoFromServer(std::function<void(const Error& error)> failed) {
    auto handler = std::make_shared<SPWUpdateUserInfoHandler>();
    // Uses the identifier last given to setSessionIdentifier.
    handler->setIdentifier(m_pIdentifier);
    handler->setupUpdateUserInfo();
    // Without a failure block no completion is set here, so errors go unseen by the caller.
    if (failed) {
        handler->setCompletionHandler([failed](const QVariant&, const OptionalError& error) {
            if (error)
                failed(*error);
        });
    }
    addHandler(handler);
}

void SPWSession::UpdateUserAudiStatus(const std::optional<QString>& status) {
    if (m_userInfo)
        m_userInfo->setAuditStatus(status);
}

void SPWSession::updateSchoolId(const std::optional<QString>& schoolId) {
    m_strSchoolId = schoolId;
}

void SPWSession::setSessionIdentifier(const std::optional<QString>& identifier) {
    m_pIdentifier = identifier;
}

void SPWSession::updateLoginState(const std::optional<QString>& uid,
                                  const std::optional<QString>& token) {
    {
        QMutexLocker lock(&m_credentialsMutex);
        m_uid = uid;
    }
    // The cached uid is written before the key is derived; the key is "token_salt" hashed with
    // MD5.
    cacheUID(uid);

    const QString salt = DeploymentSettings::instance().requestSalt();
    const auto appkey =
        SPWUtilities::md5HashOfStr(QStringLiteral("%1_%2").arg(Values::describe(token), salt));
    // The key itself never reaches the log.
    SPWLogConsole(QStringLiteral("userAppkey = %1")
                      .arg(appkey ? QStringLiteral("******") : QStringLiteral("(null)")));
    {
        QMutexLocker lock(&m_credentialsMutex);
        m_appkey = appkey;
    }
    cacheAppKey(appkey);

    const std::optional<QString> currentUid = m_userInfo ? m_userInfo->uid() : std::nullopt;
    // A login with the same uid keeps the cached user. A new uid drops it, and the file is
    // rewritten as an archive of nothing.
    if (!m_userInfo || uid != currentUid) {
        m_userInfo.reset();
        cacheUserInfoToFile();
    }
}

void SPWSession::logout() {
    // The empty text, not nothing, so loggedInUser stops writing a school id into the user.
    m_strSchoolId = QString();
    clearLoginInfo();
}

void SPWSession::clearLoginInfo() {
    {
        QMutexLocker lock(&m_credentialsMutex);
        m_uid.reset();
        m_appkey.reset();
    }
    m_userInfo.reset();
    cacheUID(std::nullopt);
    cacheAppKey(std::nullopt);
    cacheUserInfoToFile();
}

void SPWSession::loadUserInfo() {
    // A save killed halfway left its temporary file, of the user or of a secret; nothing saves
    // before this.
    KeyedArchive::removeStaleTemporaries(pathForUserInfo());
    FileKeychainStore::removeStaleTemporaries();
    {
        QMutexLocker lock(&m_credentialsMutex);
        m_uid = getCachedUID();
        m_appkey = getCachedAppKey();
    }
    m_userInfo = getCachedUserInfo();
}

bool SPWSession::hasCachedUser() {
    // Only the class name is checked here; the properties are not read.
    const auto object = KeyedArchive::read(pathForUserInfo());
    return object && object->className == QLatin1String(SPWUserInfo::modelName);
}

void SPWSession::prepareReturningStart() {
    // The transport library loads early only when a user archive of the right class exists.
    if (hasCachedUser())
        HttpTransport::loadLibrary();
}

std::shared_ptr<SPWUserInfo> SPWSession::getCachedUserInfo() const {
    const auto object = KeyedArchive::read(pathForUserInfo());
    // A missing file or an archive of another class gives no user.
    if (!object || object->className != QLatin1String(SPWUserInfo::modelName))
        return nullptr;
    return JsonModel::unarchive<SPWUserInfo>(object->properties);
}

void SPWSession::cacheUserInfoToFile() {
    // The file is replaced whole, behind the main thread: an archive of nothing takes the place
    // of a removed file, and a login's two writes (the old user dropped, the new one stored)
    // reach the disk as one.
    const QString path = pathForUserInfo();
    std::optional<KeyedArchive::Object> object;
    if (m_userInfo)
        object = KeyedArchive::Object{QString::fromLatin1(SPWUserInfo::modelName),
                                      JsonModel::archive(*m_userInfo->copy())};
    // A failed write is only logged; the user in memory stays.
    if (!KeyedArchive::write(path, object))
        SPWLogError(QStringLiteral("archive user Info fail!"));
}

QString SPWSession::pathForUserInfo() {
    // The archive sits at a fixed name under the library folder.
    return Folders::library() + QStringLiteral("/SPWCached");
}

std::optional<QString> SPWSession::getCachedUID() {
    return Keychain::string(UIDAccount);
}

void SPWSession::cacheUID(const std::optional<QString>& uid) {
    Keychain::setString(UIDAccount, uid);
}

std::optional<QString> SPWSession::getCachedAppKey() {
    return Keychain::string(AppKeyAccount);
}

void SPWSession::cacheAppKey(const std::optional<QString>& appkey) {
    Keychain::setString(AppKeyAccount, appkey);
}
