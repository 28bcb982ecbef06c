#include "account/SPWLoginViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "common/SPWUploadMgr.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace {
ViewController* firstScreenOfRoot() {
    ViewController* root = Application::shared()->rootViewController();
    if (auto* navigation = qobject_cast<NavigationController*>(root))
        return navigation->viewControllers().value(0);
    return root;
}

void restoreUser(bool withCredentials) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(QStringLiteral("1"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
    if (withCredentials) {
        SPWLoginHandler().saveCellNum(QStringLiteral("13800000000"));
        SPWLoginHandler().savePassword(QStringLiteral("secret1"));
    }
}
} // namespace

class WelcomeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureServer> m_server;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<AppDelegate> m_delegate;

    void showWelcome() {
        Application::shared()->setRootViewController(
            Storyboard::instantiate(SPWStoryboards::Main, "SPWWelcomeViewController"));
    }

private Q_SLOTS:
    void initTestCase() { Animation::setDurationFactor(0); }

    void init() {
        m_server = std::make_unique<FixtureServer>();
        m_env = std::make_unique<TestEnvironment>(m_server->baseUrl());
        SPWStoryboards::registerAll();
        m_delegate = std::make_unique<AppDelegate>();
        ProgressOverlay::clearRecentToasts();
    }

    void cleanup() {
        Application::shared()->reset();
        m_delegate.reset();
        Storyboard::clear();
        QCoreApplication::processEvents();
        m_env.reset();
        m_server.reset();
    }

    void firstStartMarksTheWelcomeAndOpensTheLogin() {
        showWelcome();
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<SPWLoginViewController*>(firstScreenOfRoot()));
        QVERIFY(UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        QCOMPARE(m_server->requests().size(), 0);
    }

    void automaticLoginOpensTheHomeAndFetchesTheUploadToken() {
        m_server->setReply(
            "POST", "/api/user/login",
            FixtureServer::envelope(
                0, QJsonObject{{"uid", "12"}, {"identity", "1"}, {"token", "tok-12"}}));
        m_server->setReply("GET", "/api/Qiniu/getUploadToken",
                           FixtureServer::envelope(0, QJsonObject{{"uploadToken", "up-1"}}));
        restoreUser(true);
        showWelcome();
        QTRY_VERIFY(qobject_cast<SPWTeacherHomeViewController*>(firstScreenOfRoot()));
        const RecordedRequest sent = m_server->requests().value(1);
        QCOMPARE(sent.path, QString("/api/user/login"));
        QCOMPARE(sent.form.value("mobile"), QString("13800000000"));
        QVERIFY(m_server->waitForHits("GET", "/api/Qiniu/getUploadToken", 1));
        // Not the first-start path.
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void anyFailureOpensTheLoginSilently_data() {
        QTest::addColumn<bool>("credentials");
        QTest::addColumn<int>("stateCode");
        QTest::newRow("password changed elsewhere") << true << 1001;
        QTest::newRow("server error") << true << 1003;
        QTest::newRow("no saved credentials") << false << 0;
    }

    void anyFailureOpensTheLoginSilently() {
        QFETCH(bool, credentials);
        QFETCH(int, stateCode);
        m_server->setReply("POST", "/api/user/login",
                           FixtureServer::envelope(stateCode, QJsonValue(), QString("失败")));
        restoreUser(credentials);
        showWelcome();
        QTRY_VERIFY(qobject_cast<SPWLoginViewController*>(firstScreenOfRoot()));
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        QCOMPARE(m_server->hits("GET", "/api/Qiniu/getUploadToken"), 0);
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
    }

    void replacedBeforeItSettledDoesNothing() {
        showWelcome();
        Application::shared()->setRootViewController(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWLoginViewController"));
        QCoreApplication::processEvents();
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        QVERIFY(qobject_cast<SPWLoginViewController*>(Application::shared()->rootViewController()));
    }
};

QTEST_MAIN(WelcomeTest)
#include "tst_welcome.moc"
