/*
 * Tests the application delegate's start-up and the root switches it makes later. init injects
 * services before each launch. Store lookups are caught by a FakeStore, so each case decides when,
 * and with what, the store replies. System network watching is off and reachability is overridden
 * to online. The running short version is fixed. cleanup undoes global state that launching sets
 * (bar look, exclusive touch, reachability override, shared parent data, share kit, messaging
 * bridge) so it cannot leak into later cases. Cases cover the launch step order, outside service
 * keys, URL routing, first-screen choice, identity-based homes, forced re-login, network alerts
 * and the store version check.
 */
#include "account/SPWLoginViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "app/AppDelegate.h"
#include "app/SPWNavigationController.h"
#include "family/SPWParentHomeViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/MessagingBridge.h"
#include "platform/services/ShareKit.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationBarAppearance.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "school/SPWDirectorViewController.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/Finger.h"
#include "support/ScreenTestFixture.h"
#include "widgets/BackBarButton.h"
#include "widgets/SPWBroadcastButton.h"

#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {
// The store's lookup as the test wants it: the addresses asked for, and the replies handed
// back when the test decides.
struct FakeStore {
    // Every address asked for, in the order of the lookups.
    QList<QUrl> asked;
    // Only the latest reply callback is kept; a second lookup overwrites the first one's callback.
    std::function<void(const QByteArray&)> pending;
};

// A null optional leaves the user without identity, which the "no identity" root row relies on.
void logIn(const std::optional<QString>& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("1001"));
    user->setIdentity(identity);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("1001"), QStringLiteral("token"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Builds a store reply holding one result whose version is a text. The version is inserted
// unescaped, so only plain version strings are passed.
QByteArray replyWithVersion(const QString& version) {
    return QStringLiteral("{\"resultCount\":1,\"results\":[{\"version\":\"%1\"}]}")
        .arg(version)
        .toUtf8();
}

// The bottom screen of a navigation root, or the root itself; null for an empty stack.
ViewController* firstScreenOfRoot() {
    ViewController* root = Application::shared()->rootViewController();
    if (auto* navigation = qobject_cast<NavigationController*>(root))
        return navigation->viewControllers().value(0);
    return root;
}
} // namespace

class AppDelegateTest : public QObject {
    Q_OBJECT
private:
    // Start-up sends the relation-list request; it goes here, never to the real gateway.
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Shared so that the lookup lambda can hold only a weak reference to it. After the next init
    // replaces m_store, a late lookup then records nothing.
    std::shared_ptr<FakeStore> m_store;

    // The fixture does the actual launch, passing the options on as launch options.
    AppDelegate* launch(const QVariantMap& options = {}) { return m_fixture->launch(options); }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<ScreenTestFixture>();
        m_store = std::make_shared<FakeStore>();
        AppDelegate::Services services;
        // A weak reference, so the services never keep a case's store alive.
        std::weak_ptr<FakeStore> store = m_store;
        services.storeLookup = [store](const QUrl& address,
                                       std::function<void(const QByteArray&)> received) {
            // Records only while the case's store still exists.
            if (auto s = store.lock()) {
                s->asked.append(address);
                s->pending = std::move(received);
            }
        };
        // The system watcher stays off, so the override below is the only source of reachability;
        // firstSystemReadingIsTheLaunchState turns it back on for itself.
        services.watchSystemNetwork = false;
        // The running version the store check compares against, unless a case changes it.
        services.shortVersion = QStringLiteral("1.2.1");
        AppDelegate::setServices(services);
        // Starts every case online, on no wifi.
        Reachability::setOverride(true, false);
    }

    void cleanup() {
        // Screens are closed first, while the fixture that launched them still exists; the fixture
        // itself is dropped last.
        m_fixture->closeScreens();
        NavigationBarAppearance::resetGlobal();
        Button::setExclusiveTouchEverywhere(false);
        Reachability::clearOverride();
        SPWParentHood::resetSharedInstance();
        ShareKit::instance().reset();
        MessagingBridge::instance().reset();
        m_fixture.reset();
    }

    // Start-up

    void launchRunsItsStepsInOrder() {
        AppDelegate* delegate = launch();
        const QStringList expected = {"observeNotifications",
                                      "startReachability",
                                      "setDefaultAppearance",
                                      "addSwizzlingToUIButton",
                                      "registerUMeng",
                                      "registerRemoteNotification",
                                      "setupLog",
                                      "setupSession",
                                      "registerWeChat",
                                      "createRelationCache",
                                      "JudgeAPPVersion",
                                      "configJPush",
                                      "chooseFirstScreen"};
        // The step names must match exactly and in order, so adding, dropping or reordering a
        // launch step fails here.
        QCOMPARE(delegate->launchSteps(), expected);
        // Launching registers the delegate as the shared one.
        QCOMPARE(AppDelegate::sharedAppDelegate(), delegate);
        QVERIFY(Application::shared()->window()->isVisible());
    }

    void launchSetsTheLookOfTheBarsAndExclusiveTouch() {
        launch();
        const NavigationBarAppearance look = NavigationBarAppearance::global();
        QVERIFY(!look.translucent);
        QCOMPARE(look.tintColor, QColor(Qt::white));
        QCOMPARE(look.titleColor, QColor(Qt::white));
        QVERIFY(!look.backgroundImage.isNull());
        // A shadow image that is present but null: it was set explicitly to an empty image, which
        // is not the same as never set.
        QVERIFY(look.shadowImage.has_value() && look.shadowImage->isNull());
        QVERIFY(Button::exclusiveTouchEverywhere());
    }

    void outsideServiceKeysComeFromTheDeploymentSettings() {
        // Only the micro-blog key is overridden; every other key checked below comes from the
        // default settings.
        DeploymentSettings::instance().setValue("share/microblogAppKey", "1234567890");
        AppDelegate* delegate = launch();
        const AppDelegate::OutsideServices& services = delegate->outsideServices();
        QCOMPARE(services.analyticsKey, QString("9d2f7a41c8e36b05f4a1d7e2"));
        // The share key is expected to be the same value as the analytics key.
        QCOMPARE(services.shareKey, services.analyticsKey);
        QCOMPARE(services.channel, QString("App Store"));
        QVERIFY(!services.analyticsStarted);
        QCOMPARE(services.messagingAppId, QString("wx7b04e9c2a6f318d5"));
        QCOMPARE(services.messagingAppSecret, QString("f1ed5a15dd11f48530773773f349595a"));
        QCOMPARE(services.microblogAppKey, QString("1234567890"));
        QCOMPARE(services.microblogAppSecret, QString("3ebe65f9b5ddafc76755febecffdb323"));
        QVERIFY(services.messagingRegistered);
        // Reloads the defaults so later cases see the default micro-blog key, which
        // openAddressesGoToTheShareKitThenTheMessagingBridge expects.
        DeploymentSettings::instance().load(DeploymentSettings::defaultPath());
    }

    void openAddressesGoToTheShareKitThenTheMessagingBridge() {
        AppDelegate* delegate = launch();
        QCOMPARE(ShareKit::instance().messagingAppId(), QString("wx7b04e9c2a6f318d5"));
        QCOMPARE(ShareKit::instance().microBlogAppKey(), QString("4870359126"));
        QCOMPARE(MessagingBridge::instance().registeredAppId(), QString("wx7b04e9c2a6f318d5"));

        const QUrl microBlog("wb4870359126://response?id=1");
        // The share kit claims the micro-blog scheme, so only it records the address.
        QVERIFY(delegate->handleOpenURL(microBlog));
        QCOMPARE(ShareKit::instance().handledURLs(), QList<QUrl>{microBlog});

        // The bridge sees only what the share kit leaves.
        ShareKit::instance().setMessagingApp(QString(), QString(), QString());
        const QUrl messaging("wx7b04e9c2a6f318d5://pay/?ret=0");
        QVERIFY(delegate->handleOpenURL(messaging));
        QCOMPARE(MessagingBridge::instance().handledURLs(), QList<QUrl>{messaging});

        // An unrelated address is still reported as handled, yet it reaches neither handler: both
        // lists keep one entry each.
        QVERIFY(delegate->handleOpenURL(QUrl("https://elsewhere.example/")));
        QCOMPARE(ShareKit::instance().handledURLs().size(), 1);
        QCOMPARE(MessagingBridge::instance().handledURLs().size(), 1);
    }

    void launchFromANotificationSetsTheFlagTheBroadcastButtonReads() {
        AppDelegate* delegate =
            launch({{AppDelegate::LaunchRemoteNotificationKey, QVariantMap{{"pushType", 1}}}});
        QVERIFY(delegate->isEnterByClickNotification());
        QVERIFY(delegate->launchSteps().contains("handleLaunchNotification"));
        SPWBroadcastButton button;
        // The button reads the delegate's flag when configured, so the new mark follows how the
        // app was entered.
        button.configure();
        QVERIFY(button.showsNewMark());
    }

    void plainLaunchLeavesTheFlagAndTheMarkOff() {
        AppDelegate* delegate = launch();
        QVERIFY(!delegate->isEnterByClickNotification());
        SPWBroadcastButton button;
        button.configure();
        QVERIFY(!button.showsNewMark());
    }

    // First screen

    void firstScreen_data() {
        // Each row gives the launch state and the expected outcome: whether the login becomes the
        // root, and whether the no-network toast appears.
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("welcomeSeen");
        QTest::addColumn<bool>("expectLogin");
        QTest::addColumn<bool>("expectToast");
        // With no network the login and the toast come regardless of the saved user.
        QTest::newRow("no network, nobody") << false << false << false << true << true;
        QTest::newRow("no network, saved user") << false << true << true << true << true;
        QTest::newRow("nobody, welcome seen") << true << false << true << true << false;
        // The welcome page would hand over at once: the login comes first without it.
        QTest::newRow("nobody, first start") << true << false << false << true << false;
        // Only a saved user with a network gets the welcome as root; it then hands over by itself,
        // with no toast.
        QTest::newRow("saved user") << true << true << true << false << false;
    }

    void firstScreen() {
        QFETCH(bool, network);
        QFETCH(bool, loggedIn);
        QFETCH(bool, welcomeSeen);
        QFETCH(bool, expectLogin);
        QFETCH(bool, expectToast);
        // The system watcher is off, so this override fixes the reachability the launch reads.
        Reachability::setOverride(network, false);
        if (loggedIn)
            logIn(QStringLiteral("1"));
        if (welcomeSeen)
            UserDefaults::standard().setValue("IS_SHOW_WELCOME", true);
        // Called after the session and defaults are seeded, so the launch that follows starts from
        // that state.
        TestEnvironment::relaunch();

        AppDelegate* delegate = launch();
        QCOMPARE(delegate->isRootViewControllerIsLogin(), expectLogin);
        if (!expectLogin)
            QVERIFY(qobject_cast<SPWWelcomeViewController*>(
                Application::shared()->rootViewController()));
        // The toast is queued like every toast of the app.
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        QCoreApplication::processEvents();
        // The toast is checked by its exact text.
        QCOMPARE(ProgressOverlay::recentToasts().contains("没有网络连接"), expectToast);
        if (expectToast)
            QCOMPARE(ProgressOverlay::overlays(delegate->window()).size(), 1);
    }

    void firstStartMarksTheWelcomePassedOnceTheLoginIsOnView() {
        AppDelegate* delegate = launch();
        // With a fresh fixture and no seeded state the launch is a first start, so the login is
        // the root.
        QVERIFY(delegate->isRootViewControllerIsLogin());
        // Only the next launch reads the mark: it waits for the first frame.
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        // Waits for the first frame, after which the mark is set.
        QTRY_VERIFY(UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
    }

    void restoredUserIsHandedToTheHomeByTheWelcomeScreen() {
        FixtureServer server;
        // A server of its own, with the gateway pointed at it, because the automatic login really
        // goes out here.
        m_fixture->environment().pointGatewayAt(server.baseUrl());
        server.setReply(
            "POST", "/api/user/login",
            FixtureServer::envelope(
                0, QJsonObject{{"uid", "1001"}, {"identity", "2"}, {"token", "token"}}));
        // Identity "2" is the parent, so a successful login ends on the parent's home.
        logIn(QStringLiteral("2"));
        SPWLoginHandler().saveCellNum(QStringLiteral("13800000000"));
        SPWLoginHandler().savePassword(QStringLiteral("secret1"));
        TestEnvironment::relaunch();
        launch();
        // The welcome is the root first and hands over only after the login reply.
        QVERIFY(
            qobject_cast<SPWWelcomeViewController*>(Application::shared()->rootViewController()));
        QTRY_VERIFY(qobject_cast<SPWParentHomeViewController*>(firstScreenOfRoot()));
    }

    // The system's watcher, not an override: the first reading is the launch's state. A
    // returning start (as here) takes it before the first screen is chosen, so that the automatic
    // login, which waits for it, travels while the first frame is painted; a first start takes it
    // after its first frame. Run here (where the machine has a network, or not) and in a
    // namespace with loopback only (no network for sure).
    void firstSystemReadingIsTheLaunchState() {
        // The first reading can be observed only once per process, so a watcher started by an
        // earlier case makes this case meaningless.
        if (Reachability::shared()->isStarted())
            QSKIP("the system watcher was started by an earlier case of this process");
        const bool inNamespace = qEnvironmentVariableIsSet("SPW_TEST_LOOPBACK_ONLY");
        // Drops the override and turns the system watcher on, so the reading comes from the
        // machine.
        Reachability::clearOverride();
        AppDelegate::Services services = AppDelegate::services();
        services.watchSystemNetwork = true;
        AppDelegate::setServices(services);
        FixtureServer server;
        m_fixture->environment().pointGatewayAt(server.baseUrl());
        const QString loginPath = QStringLiteral("/api/user/login");
        server.setReply(
            "POST", loginPath,
            FixtureServer::envelope(
                0, QJsonObject{{"uid", "1001"}, {"identity", "2"}, {"token", "token"}}));
        logIn(QStringLiteral("2"));
        SPWLoginHandler().saveCellNum(QStringLiteral("13800000000"));
        SPWLoginHandler().savePassword(QStringLiteral("secret1"));
        // The mark makes this a returning start, which takes its reading before the first screen
        // is chosen.
        UserDefaults::standard().setValue("IS_SHOW_WELCOME", true);
        TestEnvironment::relaunch();

        // Stays -1 if the watcher never signals known, and the comparison with 0 then fails.
        int loginsBeforeTheReading = -1;
        QObject scope;
        // Counts the logins at the moment the reading arrives. The scope object ends the
        // connection when the case returns.
        connect(Reachability::shared(), &Reachability::known, &scope,
                [&] { loginsBeforeTheReading = server.hits("POST", loginPath); });
        AppDelegate* delegate = launch();
        // The reading is already known when launch returns.
        QVERIFY(Reachability::shared()->isKnown());
        // No login was sent before the reading arrived.
        QCOMPARE(loginsBeforeTheReading, 0);
        const bool online = Reachability::shared()->isInternetReachable();
        // Inside the loopback-only namespace the machine cannot be online.
        if (inNamespace)
            QVERIFY(!online);
        if (online) {
            QTRY_VERIFY(qobject_cast<SPWParentHomeViewController*>(firstScreenOfRoot()));
        } else {
            // Offline the login is the root, the toast is waited for, and no login ever reaches
            // the server.
            QVERIFY(delegate->isRootViewControllerIsLogin());
            QTRY_VERIFY(ProgressOverlay::recentToasts().contains("没有网络连接"));
            QCoreApplication::processEvents();
            QCOMPARE(server.hits("POST", loginPath), 0);
        }
        // Whatever was read, it was no change.
        QVERIFY(UiTestHooks::visiblePopups().isEmpty());
    }

    void offlineLaunchInALoopbackOnlyNamespace() {
        // Inside the child this case only launches its neighbour, so it skips to avoid starting
        // itself again.
        if (qEnvironmentVariableIsSet("SPW_TEST_LOOPBACK_ONLY"))
            QSKIP("runs the case above inside the namespace");
        const QString unshare = QStandardPaths::findExecutable("unshare");
        const QString ip = QStandardPaths::findExecutable("ip");
        // Probes that an ordinary user may create a user and network namespace and bring loopback
        // up in it. Any failure skips the case.
        if (unshare.isEmpty() || ip.isEmpty() ||
            QProcess::execute(unshare, {"-rn", ip, "link", "set", "lo", "up"}) != 0)
            QSKIP("this machine gives no network namespace to an ordinary user");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SPW_TEST_LOOPBACK_ONLY", "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Inside the new namespace the shell runs ip (as $0) to bring loopback up, then execs the
        // test binary ($@) for the single named case. The variable inserted above tells that case
        // it runs inside.
        child.start(unshare, {"-rn", "sh", "-c", "\"$0\" link set lo up && exec \"$@\"", ip,
                              QCoreApplication::applicationFilePath(),
                              "firstSystemReadingIsTheLaunchState"});
        // Allows the child up to 60 seconds.
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        // The merged output is shown when the check fails.
        QVERIFY2(child.exitCode() == 0, output.constData());
        // A skip also exits with 0, so the PASS line is needed to prove the case really ran.
        QVERIFY2(output.contains("PASS   : AppDelegateTest::firstSystemReadingIsTheLaunchState"),
                 output.constData());
    }

    // Root switches

    void rootByIdentity_data() {
        // Each row gives the user, the identity and the expected home's class name; an empty name
        // means the root must not change.
        QTest::addColumn<bool>("hasUser");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("expectedHome");
        QTest::newRow("director") << true << "0"
                                  << "SPWDirectorViewController";
        QTest::newRow("teacher") << true << "1"
                                 << "SPWTeacherHomeViewController";
        QTest::newRow("parent") << true << "2"
                                << "SPWParentHomeViewController";
        // An unknown identity leaves the root as it was.
        QTest::newRow("unknown keeps the root") << true << "3"
                                                << "";
        // A user without identity, and no user at all, both lead to the director's home.
        QTest::newRow("no identity") << true << QString() << "SPWDirectorViewController";
        QTest::newRow("no user") << false << ""
                                 << "SPWDirectorViewController";
    }

    void rootByIdentity() {
        QFETCH(bool, hasUser);
        QFETCH(QString, identity);
        QFETCH(QString, expectedHome);
        AppDelegate* delegate = launch();
        // Starts from the login, so a root that stays unchanged can be told apart.
        delegate->enterLoginViewController();
        ViewController* before = Application::shared()->rootViewController();
        if (hasUser)
            logIn(identity.isNull() ? std::nullopt : std::optional(identity));

        delegate->enterMainViewController();
        ViewController* root = Application::shared()->rootViewController();
        if (expectedHome.isEmpty()) {
            QCOMPARE(root, before);
            return;
        }
        QVERIFY(root != before);
        QCOMPARE(QString(firstScreenOfRoot()->metaObject()->className()), expectedHome);
        QVERIFY(!delegate->isRootViewControllerIsLogin());
        // The director's home gets the app's own navigation class. The teacher's and parent's
        // homes get a plain navigation from their storyboard, "Teacher" for identity "1" and
        // "Parent" otherwise.
        if (expectedHome == "SPWDirectorViewController") {
            QVERIFY(qobject_cast<SPWNavigationController*>(root));
        } else {
            QVERIFY(qobject_cast<NavigationController*>(root));
            QCOMPARE(root->storyboardName(), identity == "1" ? QString("Teacher") : "Parent");
        }
    }

    void loginRootIsRecognisedOnlyWithTheLoginScreenFirst() {
        // A saved user makes the welcome the root, so the root is not the login.
        logIn(QStringLiteral("2")); // the welcome screen comes first
        AppDelegate* delegate = launch();
        QVERIFY(!delegate->isRootViewControllerIsLogin());
        delegate->enterLoginViewController();
        QVERIFY(delegate->isRootViewControllerIsLogin());
        QVERIFY(qobject_cast<SPWLoginViewController*>(firstScreenOfRoot()));
        // Deeper in the login navigation it still counts as the onboarding chain.
        auto* navigation =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        // A screen pushed on the login navigation keeps the root recognised as the login: only the
        // first screen counts.
        navigation->pushViewController(
            delegate->viewControllerWithStoryboardId("SPWSelectIdentityViewController"), false);
        QVERIFY(delegate->isRootViewControllerIsLogin());
        // A plain navigation with another first screen does not.
        Application::shared()->setRootViewController(
            new NavigationController(delegate->viewControllerWithStoryboardId("TestVC")));
        QVERIFY(!delegate->isRootViewControllerIsLogin());
    }

    // Forced re-login

    void repeatLoginTwiceShowsOneAlertAndLogsOut() {
        AppDelegate* delegate = launch();
        logIn(QStringLiteral("2"));
        delegate->enterMainViewController();
        // Saves a phone number, which the logout must keep.
        keepSavedPhoneNumber();

        // Posted twice in a row, yet a single alert must show.
        NotificationCenter::defaultCenter().post("RepeatLoginNotification");
        NotificationCenter::defaultCenter().post("RepeatLoginNotification");

        // The forced re-login logs the user out and makes the login the root.
        QVERIFY(delegate->isRootViewControllerIsLogin());
        QVERIFY(!SPWSession::sharedInstance()->loggedInUser());
        QVERIFY(!SPWSession::sharedInstance()->uid());
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().title, QString("提示"));
        QCOMPARE(popups.first().message, QString("账号在另一处登录，请重新登录"));
        QCOMPARE(popups.first().buttonTitles, QStringList{"确定"});
        // The saved phone number survives the logout.
        QCOMPARE(UserDefaults::suite("User").string("SPWLogin_CellNumber"),
                 std::optional<QString>("13800000000"));

        // Once read, the next forced re-login says it again.
        QVERIFY(UiTestHooks::tapPopupButton("确定"));
        NotificationCenter::defaultCenter().post("RepeatLoginNotification");
        QCOMPARE(UiTestHooks::visiblePopups().size(), 1);
    }

    // Network changes

    void networkChange_data() {
        // Each row gives the new internet and wifi state, and whether the network alert shows.
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<bool>("expectAlert");
        QTest::newRow("wifi") << true << true << false;
        QTest::newRow("mobile network") << true << false << false;
        QTest::newRow("no network") << false << false << true;
    }

    void networkChange() {
        QFETCH(bool, internet);
        QFETCH(bool, wifi);
        QFETCH(bool, expectAlert);
        // Launches in the opposite state so that the row's state is a real change. The "mobile
        // network" row goes from offline on wifi to online off wifi.
        Reachability::setOverride(!internet, !wifi);
        launch();
        Reachability::setOverride(internet, wifi);
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        // Only losing the internet raises the alert; switching between wifi and mobile raises
        // none.
        QCOMPARE(popups.size(), expectAlert ? 1 : 0);
        if (expectAlert) {
            QCOMPARE(popups.first().message, QString("亲,网络出现故障,请检查一下您的网络设置"));
            QCOMPARE(popups.first().buttonTitles, QStringList{"好的"});
        }
    }

    // Store version

    void compareOnlineVersion_data() {
        // Each row gives the store version, the running version, and whether the running one
        // counts as newer.
        QTest::addColumn<QString>("online");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("runningIsNewer");
        QTest::newRow("store newer major") << "2.0"
                                           << "1.9.9" << false;
        // Parts are compared as integers, so 10 beats 9 and 1.10 is newer than 1.9.
        QTest::newRow("parts are integers") << "1.10"
                                            << "1.9" << false;
        // With equal leading parts the longer version counts as newer, even when its extra part is
        // 0, as the next row shows from the other side.
        QTest::newRow("running has one part more") << "1.2"
                                                   << "1.2.1" << true;
        QTest::newRow("store has one part more") << "1.2.0"
                                                 << "1.2" << false;
        QTest::newRow("equal") << "1.2.1"
                               << "1.2.1" << false;
        QTest::newRow("running newer") << "1.2.1"
                                       << "1.3" << true;
    }

    void compareOnlineVersion() {
        QFETCH(QString, online);
        QFETCH(QString, current);
        QFETCH(bool, runningIsNewer);
        AppDelegate* delegate = launch();
        // Removes the value first so the check below sees only what this call stores.
        UserDefaults::standard().remove("OnlineParam");
        QCOMPARE(delegate->CompareOnlineVersion(online, current), runningIsNewer);
        // Every row, including those where the running version is newer, expects "1" after a
        // direct call.
        QCOMPARE(UserDefaults::standard().string("OnlineParam"), std::optional<QString>("1"));
    }

    void storeReply_data() {
        // Each row gives the store reply, the running version, the OnlineParam value expected, and
        // whether the update alert shows.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("onlineParam"); // empty: never stored
        QTest::addColumn<bool>("expectUpdateAlert");
        QTest::newRow("store newer") << replyWithVersion("2.0") << "1.9.9"
                                     << "1" << true;
        QTest::newRow("1.10 above 1.9") << replyWithVersion("1.10") << "1.9"
                                        << "1" << true;
        // When the running version is newer, OnlineParam is "0" and no alert shows.
        QTest::newRow("running newer") << replyWithVersion("1.2") << "1.2.1"
                                       << "0" << false;
        QTest::newRow("equal") << replyWithVersion("1.2.1") << "1.2.1"
                               << "1" << false;
        QTest::newRow("1.2.0 against 1.2") << replyWithVersion("1.2.0") << "1.2"
                                           << "1" << true;
        // A reply with no usable result stores nothing and shows no alert.
        QTest::newRow("no result") << QByteArray("{\"results\":[]}") << "1.2"
                                   << "" << false;
        QTest::newRow("not json") << QByteArray("<html>") << "1.2"
                                  << "" << false;
        // A version that is no text has no parts to compare: the reply counts as no result.
        QTest::newRow("version a number") << QByteArray("{\"results\":[{\"version\":2}]}") << "1.2"
                                          << "" << false;
        QTest::newRow("no version") << QByteArray("{\"results\":[{}]}") << "1.2"
                                    << "" << false;
    }

    void storeReply() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, running);
        QFETCH(QString, onlineParam);
        QFETCH(bool, expectUpdateAlert);
        // The running version has to be set before launch, which is when the lookup is made.
        AppDelegate::Services services = AppDelegate::services();
        services.shortVersion = running;
        AppDelegate::setServices(services);
        launch();
        // Exactly one lookup per launch, and nothing is stored before the reply.
        QCOMPARE(m_store->asked.size(), 1);
        QCOMPARE(m_store->asked.first(), QUrl("https://store.sproutway.cn/lookup?id=1160245731"));
        QCOMPARE(UserDefaults::standard().string("OnlineParam"), std::optional<QString>());

        // Hands the reply to the delegate's waiting callback.
        m_store->pending(reply);
        // value_or turns "never stored" into the empty string the data rows use.
        QCOMPARE(UserDefaults::standard().string("OnlineParam").value_or(QString()), onlineParam);
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), expectUpdateAlert ? 1 : 0);
        if (expectUpdateAlert) {
            QCOMPARE(popups.first().message, QString("商店有最新版本了"));
            QCOMPARE(popups.first().buttonTitles, (QStringList{"取消", "更新"}));
        }
    }

    void updateAlertOpensTheStorePageOnlyOnUpdate() {
        launch();
        // The same reply twice shows the alert each time; only "更新" opens a page.
        m_store->pending(replyWithVersion("9.0"));
        QVERIFY(UiTestHooks::tapPopupButton("取消"));
        QVERIFY(Application::shared()->openedURLs().isEmpty());

        m_store->pending(replyWithVersion("9.0"));
        QVERIFY(UiTestHooks::tapPopupButton("更新"));
        // Tapping "更新" opens the store page for the app.
        QCOMPARE(Application::shared()->openedURLs(),
                 QList<QUrl>{QUrl("itms-apps://store.sproutway.cn/app/id1160245731")});
    }

    void openURLIsAlwaysTaken() {
        AppDelegate* delegate = launch();
        // Even an address no handler takes is reported as handled.
        QVERIFY(delegate->handleOpenURL(QUrl("nobody-takes-this://x")));
    }

    // Back to the home

    void backToHomeButtonReplacesTheNavigationWithTheHome() {
        AppDelegate* delegate = launch();
        // Identity "1", so the home reached below is the teacher's.
        logIn(QStringLiteral("1"));
        delegate->enterLoginViewController();
        auto* navigation =
            qobject_cast<NavigationController*>(Application::shared()->rootViewController());
        ViewController* form =
            delegate->viewControllerWithStoryboardId("SPWCreateGardenViewController");
        navigation->pushViewController(form, false);
        // Adds the back-to-home button to the pushed form.
        showBackToMainViewButton(form);

        // A fixed space of -10 followed by the image button, with the bar's own back button
        // hidden.
        const QList<BarButtonItem*> items = form->navigationItem()->leftBarButtonItems();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0)->kind(), BarButtonItem::Kind::FixedSpace);
        QCOMPARE(items.at(0)->width(), -10.0);
        QCOMPARE(items.at(1)->kind(), BarButtonItem::Kind::Image);
        QVERIFY(!navigation->navigationBar()->isBackButtonVisible());

        // Tapping the image button replaces the whole navigation with the home.
        QVERIFY(Finger::tapBarButton(items.at(1)));
        QVERIFY(qobject_cast<SPWTeacherHomeViewController*>(firstScreenOfRoot()));
    }

    void directorNavigationHasTheAppsBar() {
        auto* navigation = new SPWNavigationController(new SPWDirectorViewController);
        Application::shared()->setRootViewController(navigation);
        NavigationBar* bar = navigation->navigationBar();
        // Requests the view so it is loaded before the bar's look is read; the returned pointer is
        // unused.
        navigation->view();
        QVERIFY(!bar->isTranslucent());
        QVERIFY(!bar->appearance().backgroundImage.isNull());
        QVERIFY(bar->appearance().shadowImage.has_value());
        QVERIFY(bar->appearance().shadowImage->isNull());
        QVERIFY(!bar->appearance().backIndicatorImage.isNull());
        QCOMPARE(bar->displayedTitle(), QString("园长首页"));
        QVERIFY(SPWNavigationController::prefersLightStatusBar());
    }

private:
    // Stores the phone number in the "User" suite; the forced re-login case checks that it
    // outlives the logout.
    void keepSavedPhoneNumber() {
        UserDefaults::suite("User").setString("SPWLogin_CellNumber", QString("13800000000"));
    }
};

// Generates main() for the test object; the moc include supplies the slot metadata QTest runs.
QTEST_MAIN(AppDelegateTest)
#include "tst_appdelegate.moc"
