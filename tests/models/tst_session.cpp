/*
 * Drives the shared session through login, logout, relaunch and server refresh, and checks what
 * ends up in the keychain, the "User" defaults suite, the user-info file and the log. Each test
 * function gets a new FixtureEnvironment from init; its fake server answers scripted replies and
 * records every request, and cleanup drops it. Logins run through SPWLoginHandler via
 * CompletionRecorder::send. TestEnvironment::relaunch simulates a new start, so a test can see
 * what really persisted. User files are written behind the main thread, so tests call
 * WriteBehind::flush before they look at the disk.
 */
#include "common/SPWTools.h"
#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WriteBehind.h"
#include "platform/services/PushService.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

namespace {
// The token is "tok-" plus the uid, so uid "12" gives "tok-12". Later tests derive the expected
// app key from it and search the log for it.
QJsonObject userJson(const QString& uid, const QString& identity = "1") {
    return QJsonObject{
        {"uid", uid},      {"identity", identity}, {"name", "李老师"},   {"mobile", "13800000000"},
        {"schoolId", "9"}, {"classId", "4"},       {"nowChildId", "77"}, {"token", "tok-" + uid}};
}

// Every test acts on this one shared session, so state left by one step is what the next step
// reads.
SPWSession* session() {
    return SPWSession::sharedInstance();
}
} // namespace

class SessionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureEnvironment> m_world;

    // Optional arguments let tests send a missing cell or password. The handler refuses those with
    // an error and sends no request, as refusedLoginArguments checks.
    CompletionRecorder login(const std::optional<QString>& cell,
                             const std::optional<QString>& password) {
        auto handler = std::make_shared<SPWLoginHandler>();
        handler->setupLogin(cell, password);
        return CompletionRecorder::send(handler);
    }

private Q_SLOTS:
    // A fresh environment per test keeps scripted replies and recorded requests from leaking
    // between tests. savedUserIsKnownFromTheFileAlone relies on starting with no cached user.
    void init() { m_world = std::make_unique<FixtureEnvironment>(); }
    void cleanup() { m_world.reset(); }

    void loginStoresEverythingAndSurvivesRelaunch() {
        m_world->server().setReply("POST", "/api/user/login",
                                   FixtureServer::envelope(0, userJson("12")));
        // The registration id is the literal text "(null)". The check below expects the form to
        // carry registration_id as an empty string, not that text.
        PushService::instance().setRegistrationID(QStringLiteral("(null)"));
        QObject observer;
        int didLogin = 0;
        // The observer counts login notifications. QTRY_COMPARE below waits for the count because
        // the notification may arrive after the completion.
        NotificationCenter::defaultCenter().addObserver(&observer, "SPWNotificationUserDidLogin",
                                                        nullptr,
                                                        [&](const Notification&) { ++didLogin; });

        const CompletionRecorder done = login("13800000000", "secret1");
        QVERIFY(!done.error());
        auto user = done.result().value<std::shared_ptr<SPWUserInfo>>();
        QVERIFY(user);
        QCOMPARE(user->uid(), OptionalString("12"));

        const RecordedRequest sent = m_world->server().requests().last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.form.value("mobile"), QStringLiteral("13800000000"));
        // The server gets the MD5 hash of the password, never the plain text.
        QCOMPARE(sent.form.value("password"),
                 *SPWUtilities::md5HashOfStr(QStringLiteral("secret1")));
        QCOMPARE(sent.form.value("device_type"), QStringLiteral("ios"));
        QVERIFY(sent.form.contains("registration_id"));
        QCOMPARE(sent.form.value("registration_id"), QString());

        QVERIFY(session()->isLoggedIn());
        QCOMPARE(Keychain::string("SPWKeyUID"), OptionalString("12"));
        // The stored app key is the MD5 of token, "_" and the deployment salt. For this reply that
        // is md5("tok-12_" + salt).
        const QString salt = DeploymentSettings::instance().requestSalt();
        QCOMPARE(salt.size(), 19);
        QCOMPARE(Keychain::string("SPWAPP_KEY"), SPWUtilities::md5HashOfStr("tok-12_" + salt));
        WriteBehind::flush(); // the files reach the disk behind the main thread
        QVERIFY(QFile::exists(SPWSession::pathForUserInfo()));
        // The handler remembers the cell number and the plain password for the next login. The
        // suite check that follows shows the password is not kept in the plain defaults file.
        QCOMPARE(SPWLoginHandler::savedCellNumber(), OptionalString("13800000000"));
        QCOMPARE(SPWLoginHandler::savedPassword(), OptionalString("secret1"));
        // The password is in the keychain, not in the plain suite file.
        QFile suite(UserDefaults::suite("User").filePath());
        QVERIFY(suite.open(QIODevice::ReadOnly));
        QVERIFY(!suite.readAll().contains("secret1"));
        QTRY_COMPARE(didLogin, 1);

        // After relaunch, login state comes back from the keychain and the user object comes back
        // from the flushed file, including the name.
        TestEnvironment::relaunch();
        QVERIFY(session()->isLoggedIn());
        QCOMPARE(session()->uid(), OptionalString("12"));
        QVERIFY(session()->loggedInUser());
        QCOMPARE(session()->loggedInUser()->name(), OptionalString("李老师"));
    }

    // A save killed before its rename leaves "SPWCached.XXXXXX"; the next start removes it
    // and still reads the user file.
    void startRemovesWhatAKilledSaveLeft() {
        session()->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        WriteBehind::flush();
        // The leftover sits beside the user file with a random six-character suffix, as an
        // interrupted save would leave it.
        const QString stale = SPWSession::pathForUserInfo() + ".k9Qz2B";
        QFile leftover(stale);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("half an archive");
        leftover.close();

        // Starting again must delete the leftover and still load the real user file written before
        // it.
        TestEnvironment::relaunch();
        QVERIFY(!QFile::exists(stale));
        QVERIFY(session()->loggedInUser());
        QCOMPARE(session()->loggedInUser()->name(), OptionalString("李老师"));
    }

    void differentUserDropsThePreviousUser() {
        session()->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        auto first = session()->loggedInUser();

        // Same user again: the object stays until replaced.
        session()->updateLoginState(QStringLiteral("12"), QStringLiteral("t2"));
        QCOMPARE(session()->loggedInUser(), first);

        // A different uid drops the held user object. Relaunch shows it is not read back from disk
        // either, while isLoggedIn stays true because a UID and app key are still stored.
        session()->updateLoginState(QStringLiteral("13"), QStringLiteral("t3"));
        QVERIFY(!session()->loggedInUser());
        TestEnvironment::relaunch();
        QVERIFY(!session()->loggedInUser());
        QVERIFY(session()->isLoggedIn());
    }

    // Logged in needs both parts: a uid that reads as a nonzero number, and a non-empty app key.
    // Uid "0", "abc" or none, or an empty key, each gives false.
    void isLoggedInRules_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("appkey");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("both set") << "5"
                                  << "k" << true;
        QTest::newRow("uid zero") << "0"
                                  << "k" << false;
        QTest::newRow("uid not a number") << "abc"
                                          << "k" << false;
        QTest::newRow("empty appkey") << "5"
                                      << "" << false;
        QTest::newRow("no uid") << QString() << "k" << false;
    }
    void isLoggedInRules() {
        QFETCH(QString, uid);
        QFETCH(QString, appkey);
        QFETCH(bool, loggedIn);
        // The null QString row removes the UID entirely rather than storing an empty string.
        Keychain::setString("SPWKeyUID", uid.isNull() ? OptionalString() : OptionalString(uid));
        Keychain::setString("SPWAPP_KEY", appkey);
        // Relaunch makes the session read the values just written to the keychain instead of state
        // held in memory.
        TestEnvironment::relaunch();
        QCOMPARE(session()->isLoggedIn(), loggedIn);
    }

    // A keychain with a UID and key but no user file still counts as logged in, only without a
    // user object.
    void oldKeychainWithoutUserFile() {
        Keychain::setString("SPWKeyUID", QStringLiteral("12"));
        Keychain::setString("SPWAPP_KEY", QStringLiteral("abc"));
        TestEnvironment::relaunch();
        QVERIFY(session()->isLoggedIn());
        QVERIFY(!session()->loggedInUser());
    }

    // The launch decides from the file alone, before any session exists, whether a user is
    // saved; it agrees with what the session of that start finds.
    void savedUserIsKnownFromTheFileAlone() {
        // This test reads the file directly, with no session involved. The fresh environment
        // guarantees no file exists at the start.
        QVERIFY(!SPWSession::hasCachedUser());
        m_world->server().setReply("POST", "/api/user/login",
                                   FixtureServer::envelope(0, userJson("12")));
        QVERIFY(!login("13800000000", "secret1").error());
        WriteBehind::flush();
        QVERIFY(SPWSession::hasCachedUser());
        TestEnvironment::relaunch();
        QVERIFY(session()->loggedInUser());
        // After logout, once the write-behind has run, the file check and the next start both find
        // no user.
        session()->logout();
        WriteBehind::flush();
        QVERIFY(!SPWSession::hasCachedUser());
        TestEnvironment::relaunch();
        QVERIFY(!session()->loggedInUser());
    }

    void logoutClearsSessionButKeepsSavedCredentials() {
        m_world->server().setReply("POST", "/api/user/login",
                                   FixtureServer::envelope(0, userJson("12")));
        QVERIFY(!login("13800000000", "secret1").error());
        // Logout clears the keychain UID and the cached user but keeps the saved password for the
        // next login.
        session()->logout();
        QVERIFY(!session()->isLoggedIn());
        QCOMPARE(Keychain::string("SPWKeyUID"), std::nullopt);
        QVERIFY(!session()->getCachedUserInfo());
        QCOMPARE(SPWLoginHandler::savedPassword(), OptionalString("secret1"));
        // The settings screen's logout clears both through the store.
        SPWTools::setUserInfoWithString(std::nullopt, "SPWLogin_Password");
        QCOMPARE(SPWLoginHandler::savedPassword(), std::nullopt);
    }

    // The message shows the cell but masks the password with a fixed six asterisks. An
    // eight-character "pw123456" still shows as "******", and a missing or empty password shows as
    // nothing.
    void refusedLoginArguments_data() {
        QTest::addColumn<OptionalString>("cell");
        QTest::addColumn<OptionalString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no cell") << OptionalString() << OptionalString("pw123456")
                                 << "param wrong:cell:,pwd:******";
        QTest::newRow("no password")
            << OptionalString("138") << OptionalString() << "param wrong:cell:138,pwd:";
        QTest::newRow("empty password")
            << OptionalString("138") << OptionalString("") << "param wrong:cell:138,pwd:";
    }
    void refusedLoginArguments() {
        QFETCH(OptionalString, cell);
        QFETCH(OptionalString, password);
        QFETCH(QString, message);
        LogCapture log;
        const CompletionRecorder done = login(cell, password);
        // Refused arguments fail with code -1 and the same message that is logged. The real
        // password never reaches the log, and no request reaches the server.
        QCOMPARE(done.error()->code(), -1);
        QCOMPARE(done.error()->localizedDescription(), message);
        QVERIFY(log.text().contains(message));
        QVERIFY(!log.text().contains("pw123456"));
        QVERIFY(m_world->server().requests().isEmpty());
    }

    // A reply whose user has no token fails with the Chinese error text but still hands back the
    // raw JSON. Nothing is saved: the user is not logged in and the cell number is not remembered.
    void loginReplyWithoutTokenChangesNothing() {
        QJsonObject user = userJson("12");
        user.remove("token");
        m_world->server().setReply("POST", "/api/user/login", FixtureServer::envelope(0, user));
        const CompletionRecorder done = login("13800000000", "secret1");
        QCOMPARE(done.error()->localizedDescription(), QStringLiteral("返回数据错误"));
        QVERIFY(done.jsonResult().isObject()); // the raw reply
        QVERIFY(!session()->isLoggedIn());
        QCOMPARE(SPWLoginHandler::savedCellNumber(), std::nullopt);
    }

    // The response log line names the endpoint. The token, the hashed password and the app key
    // must not appear in it; the key is printed as "userAppkey = ******".
    void responseLogLineHidesSecrets() {
        m_world->server().setReply("POST", "/api/user/login",
                                   FixtureServer::envelope(0, userJson("12")));
        LogCapture log;
        QVERIFY(!login("13800000000", "secret1").error());
        const QString text = log.text();
        QVERIFY(text.contains("responseData = "));
        QVERIFY(text.contains("user/login"));
        QVERIFY(!text.contains("tok-12"));
        QVERIFY(!text.contains(*SPWUtilities::md5HashOfStr(QStringLiteral("secret1"))));
        QVERIFY(!text.contains(*session()->appkey()));
        QVERIFY(text.contains("userAppkey = ******"));
    }

    // A refresh whose nowChildId is absent or null keeps the current "77". Any present text
    // replaces it, even "0".
    void refreshKeepsCurrentChildWhenAbsent_data() {
        QTest::addColumn<QJsonValue>("nowChildId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent keeps") << QJsonValue(QJsonValue::Undefined) << "77";
        QTest::newRow("null keeps") << QJsonValue(QJsonValue::Null) << "77";
        QTest::newRow("0 replaces") << QJsonValue("0") << "0";
    }
    void refreshKeepsCurrentChildWhenAbsent() {
        QFETCH(QJsonValue, nowChildId);
        QFETCH(QString, expected);
        session()->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        QJsonObject fresh = userJson("12");
        fresh.remove("nowChildId");
        // The absent row leaves the key out entirely rather than inserting an undefined value.
        if (!nowChildId.isUndefined())
            fresh.insert("nowChildId", nowChildId);
        fresh.insert("name", "新名字");
        m_world->server().setReply("GET", "/api/user/getUserInfo",
                                   FixtureServer::envelope(0, fresh));

        QObject observer;
        int updated = 0;
        NotificationCenter::defaultCenter().addObserver(&observer, "updateTeacherAndParendInfo",
                                                        nullptr,
                                                        [&](const Notification&) { ++updated; });
        // With this identifier set, a refresh must post exactly one "updateTeacherAndParendInfo"
        // notification.
        session()->setSessionIdentifier(QStringLiteral("parentVerify"));
        session()->updateUserInfoFromServer();
        // The refresh answers asynchronously, so the name is polled until it changes.
        QTRY_COMPARE(session()->loggedInUser()->name(), OptionalString("新名字"));
        QCOMPARE(session()->loggedInUser()->nowChildID(), OptionalString(expected));
        QCOMPARE(updated, 1);
        // The refresh request carries the current uid as a query parameter.
        QCOMPARE(m_world->server().requests().last().query.value("uid"), QStringLiteral("12"));
        // Relaunch shows the refreshed user was also written to disk.
        TestEnvironment::relaunch();
        QCOMPARE(session()->loggedInUser()->name(), OptionalString("新名字"));
    }

    void refreshArrivingAfterLogoutIsDropped() {
        session()->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        // The held reply keeps the refresh request open until releaseAll, so logout can happen
        // while it is in flight.
        FixtureReply held = FixtureServer::envelope(0, userJson("12"));
        held.hold = true;
        m_world->server().setReply("GET", "/api/user/getUserInfo", held);
        session()->updateUserInfoFromServer();
        QTRY_COMPARE(m_world->server().heldCount(), 1);
        session()->logout();
        m_world->server().releaseAll();
        // The test waits until the handler queue has no running handlers. Only then is it known
        // that the late reply put back neither the user nor the cached file.
        QTRY_COMPARE(session()->handlerQueue().executingCount(), 0);
        QVERIFY(!session()->loggedInUser());
        QVERIFY(!session()->getCachedUserInfo());
    }

    void schoolOverride() {
        session()->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        // The override replaces the school id on the held user. Clearing it with an empty string
        // lets the next update show the server's "9" again, and after logout an update still shows
        // "9".
        session()->updateSchoolId(QStringLiteral("31"));
        QCOMPARE(session()->loggedInUser()->schoolID(), OptionalString("31"));
        session()->updateSchoolId(QString());
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        QCOMPARE(session()->loggedInUser()->schoolID(), OptionalString("9"));
        session()->logout();
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        QCOMPARE(session()->loggedInUser()->schoolID(), OptionalString("9"));
    }

    void auditStatusChangesInMemoryOnly() {
        session()->updateLoginState(QStringLiteral("12"), QStringLiteral("t"));
        session()->updateUserInfo(JsonModel::model<SPWUserInfo>(userJson("12")));
        // The audit status changes only on the in-memory user. The cached copy keeps no value
        // because userJson carries no auditStatus key.
        session()->UpdateUserAudiStatus(QStringLiteral("1"));
        QCOMPARE(session()->loggedInUser()->auditStatus(), OptionalString("1"));
        QCOMPARE(session()->getCachedUserInfo()->auditStatus(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
