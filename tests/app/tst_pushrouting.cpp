/*
 * Exercises how AppDelegate handles remote notifications. It covers routing a payload by its
 * pushType (to a rebuilt home, a newly pushed screen, or nothing), the icon badge on activation
 * and backgrounding, push registration at launch, and upload of the registration identifier. init
 * gives each test a fresh ScreenTestFixture with fake services, forced reachability and reset push
 * singletons. cleanup waits for the session's handler queue to drain before closing screens and
 * resetting shared state. Tests either launch fully through the fixture, or install a delegate
 * without start-up and build the session and root by hand with logIn and the enter methods.
 */
#include "account/SPWParentCenterViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "app/AppDelegate.h"
#include "common/SPWUtilities.h"
#include "family/SPWMessageViewController.h"
#include "family/SPWParentHomeViewController.h"
#include "family/SPWRelationListViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/PushService.h"
#include "platform/services/RemoteNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/UiTestHooks.h"
#include "records/SPWLeaveListViewController.h"
#include "records/SPWLeaveRecordViewController.h"
#include "records/SPWReviewListViewController.h"
#include "support/ScreenTestFixture.h"

#include <QJsonObject>
#include <QTest>
#include <memory>

using FetchResult = RemoteNotifications::FetchResult;

namespace {
const QString UserRoute = QStringLiteral("/api/user/getUserInfo");
const QString HoodRoute = QStringLiteral("/api/comment/getParenthoodList");
const QString RegistrationRoute = QStringLiteral("/api/User/updateRegistrationId");
const QString GatewayRoute = QStringLiteral("/gate.php");
// The empty OptionalString, used for an absent current child or registration identifier.
const OptionalString none;
// Child record placed on the centre screen; a relation list opened over that screen must carry
// exactly this object.
const QJsonObject childOnTop{{"childId", "31"}, {"name", "小明"}};

// Builds a user with fixed uid 1001 and class 21 and stores both the login state and the user in
// the shared session. The class and child set here are what the leave screens are later compared
// against.
void logIn(const QString& identity, const OptionalString& nowChildID,
           const OptionalString& auditStatus) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("1001"));
    user->setIdentity(identity);
    user->setClassID(QStringLiteral("21"));
    user->setNowChildID(nowChildID);
    user->setAuditStatus(auditStatus);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("1001"), QStringLiteral("token"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// True only when the session's handler queue has nothing running and nothing waiting; tests poll
// it with QTRY_VERIFY.
bool queueDrained() {
    OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
    return queue.executingCount() + queue.waitingCount() == 0;
}

// Null when there is no root yet or the root is not a navigation controller.
NavigationController* rootNavigation() {
    return qobject_cast<NavigationController*>(Application::shared()->rootViewController());
}

// Identity "1" maps to the teacher home, "2" to the parent home, and any other value, "0"
// included, to the director screen.
QString homeOf(const QString& identity) {
    if (identity == "1")
        return QStringLiteral("SPWTeacherHomeViewController");
    if (identity == "2")
        return QStringLiteral("SPWParentHomeViewController");
    return QStringLiteral("SPWDirectorViewController");
}
} // namespace

class PushRoutingTest : public QObject {
    Q_OBJECT
private:
    // Created in init and destroyed in cleanup, so no server hits or screens carry over between
    // tests.
    std::unique_ptr<ScreenTestFixture> m_fixture;

    AppDelegate* launch(const QVariantMap& options = {}) { return m_fixture->launch(options); }

    // A delegate whose start-up has not run: no root yet, nothing sent.
    AppDelegate* delegateWithoutLaunch() { return m_fixture->installDelegate(); }

private Q_SLOTS:
    void init() {
        m_fixture = std::make_unique<ScreenTestFixture>();
        AppDelegate::Services services;
        // The store's lookup never answers here.
        services.storeLookup = [](const QUrl&, std::function<void(const QByteArray&)>) {};
        // The delegate does not follow the system network; reachability is forced by the override
        // below instead.
        services.watchSystemNetwork = false;
        services.shortVersion = QStringLiteral("1.2.1");
        AppDelegate::setServices(services);
        Reachability::setOverride(true, false);
        // Clears the recorded handled notifications, calls, badge history and setup state left by
        // the previous test.
        PushService::instance().reset();
        RemoteNotifications::instance().reset();
        // Version 9.3 puts registration on the 8.0-and-later path unless a test sets its own
        // version.
        SPWUtilities::setSystemVersion(QStringLiteral("9.3"));
    }

    void cleanup() {
        // Waits for queued requests first, so none completes after its screens and fixture are
        // gone.
        QTRY_VERIFY(queueDrained());
        m_fixture->closeScreens();
        Reachability::clearOverride();
        // nullopt removes the version override set in init or by a test.
        SPWUtilities::setSystemVersion(std::nullopt);
        // Resets the shared parenthood data so relations loaded in one test do not leak into the
        // next.
        SPWParentHood::resetSharedInstance();
        m_fixture.reset();
    }

    // Routing

    void routing_data() {
        QTest::addColumn<QVariant>("pushType"); // invalid: the payload has no "pushType"
        QTest::addColumn<QString>("identity");  // empty: nobody logged in
        QTest::addColumn<OptionalString>("nowChildID");
        // The audit status the user starts with; auditAfter is the one expected once the push is
        // handled. In these rows type 10 moves "0" to "1" and type 13 moves "1" to "0".
        QTest::addColumn<QString>("auditBefore");
        QTest::addColumn<bool>("hasRoot");
        QTest::addColumn<QString>("topScreen"); // pushed over the home before the push arrives
        QTest::addColumn<QString>("expected");  // "home": rebuilt; a class: opened; "": nothing
        QTest::addColumn<QString>("auditAfter");
        // Whether a user info request must follow the push; false in every row below.
        QTest::addColumn<bool>("refreshesUser");

        const OptionalString child("31");
        const QString message = "SPWMessageViewController";
        // Columns in order: type, identity, child, status before, root, top screen, expected,
        // status after, refresh. Types 1, 4 and 9 open the broadcast list, here for identities "0"
        // and "1".
        QTest::newRow("1 broadcasts")
            << QVariant(1) << "0" << child << "0" << true << "" << message << "0" << false;
        QTest::newRow("2 home") << QVariant(2) << "1" << child << "0" << true << ""
                                << "home"
                                << "0" << false;
        QTest::newRow("3 class leave list") << QVariant(3) << "1" << child << "0" << true << ""
                                            << "SPWLeaveListViewController"
                                            << "0" << false;
        QTest::newRow("4 broadcasts")
            << QVariant(4) << "0" << child << "0" << true << "" << message << "0" << false;
        QTest::newRow("5 leave history") << QVariant(5) << "2" << child << "0" << true << ""
                                         << "SPWLeaveRecordViewController"
                                         << "0" << false;
        QTest::newRow("6 home") << QVariant(6) << "2" << child << "0" << true << ""
                                << "home"
                                << "0" << false;
        QTest::newRow("7 home") << QVariant(7) << "1" << child << "0" << true << ""
                                << "home"
                                << "0" << false;
        QTest::newRow("8 reviews") << QVariant(8) << "2" << child << "0" << true << ""
                                   << "SPWReviewListViewController"
                                   << "0" << false;
        QTest::newRow("9 broadcasts")
            << QVariant(9) << "1" << child << "0" << true << "" << message << "0" << false;
        // Approval sets the status to "1" and rebuilds the home rather than opening a screen.
        QTest::newRow("10 approved") << QVariant(10) << "1" << child << "0" << true << ""
                                     << "home"
                                     << "1" << false;
        QTest::newRow("11 home") << QVariant(11) << "2" << child << "0" << true << ""
                                 << "home"
                                 << "0" << false;
        QTest::newRow("12 home") << QVariant(12) << "0" << child << "0" << true << ""
                                 << "home"
                                 << "0" << false;
        // Type 13 puts a status of "1" back to "0" and rebuilds the home.
        QTest::newRow("13 awaiting again") << QVariant(13) << "2" << child << "1" << true << ""
                                           << "home"
                                           << "0" << false;
        QTest::newRow("14 home") << QVariant(14) << "1" << child << "0" << true << ""
                                 << "home"
                                 << "0" << false;
        // Type 15 opens the relation list for a parent both over the centre screen and over the
        // plain home. The child info it carries comes only from the centre screen, as checked at
        // the end of routing.
        QTest::newRow("15 relations from the centre")
            << QVariant(15) << "2" << child << "0" << true << "centre"
            << "SPWRelationListViewController"
            << "0" << false;
        QTest::newRow("15 relations over a screen without child")
            << QVariant(15) << "2" << child << "0" << true << ""
            << "SPWRelationListViewController"
            << "0" << false;
        QTest::newRow("16 home") << QVariant(16) << "0" << child << "0" << true << ""
                                 << "home"
                                 << "0" << false;
        // Type 17, zero and a negative type leave both the root and the stack untouched.
        QTest::newRow("17 unknown") << QVariant(17) << "2" << child << "0" << true << ""
                                    << ""
                                    << "0" << false;
        QTest::newRow("0") << QVariant(0) << "2" << child << "0" << true << ""
                           << ""
                           << "0" << false;
        QTest::newRow("negative") << QVariant(-2) << "2" << child << "0" << true << ""
                                  << ""
                                  << "0" << false;
        // A pushType sent as text is routed the same as the number it holds, approval included.
        QTest::newRow("text 3") << QVariant(QString("3")) << "1" << child << "0" << true << ""
                                << "SPWLeaveListViewController"
                                << "0" << false;
        QTest::newRow("text 10") << QVariant(QString("10")) << "1" << child << "0" << true << ""
                                 << "home"
                                 << "1" << false;
        // An invalid variant makes routing build the payload without a pushType key.
        QTest::newRow("missing type") << QVariant() << "2" << child << "0" << true << ""
                                      << ""
                                      << "0" << false;
        // With nobody logged in no type acts, even though a login root exists.
        QTest::newRow("logged out, home type") << QVariant(2) << "" << child << "0" << true << ""
                                               << ""
                                               << "0" << false;
        QTest::newRow("logged out, screen type") << QVariant(1) << "" << child << "0" << true << ""
                                                 << ""
                                                 << "0" << false;
        QTest::newRow("logged out, approval") << QVariant(10) << "" << child << "0" << true << ""
                                              << ""
                                              << "0" << false;
        // Without a root neither the home is rebuilt nor, for type 10, the audit status changed.
        QTest::newRow("no root, home type") << QVariant(2) << "2" << child << "0" << false << ""
                                            << ""
                                            << "0" << false;
        QTest::newRow("no root, approval") << QVariant(10) << "1" << child << "0" << false << ""
                                           << ""
                                           << "0" << false;
        // Type 15 for a teacher opens nothing even over the centre screen.
        QTest::newRow("15 for a teacher") << QVariant(15) << "1" << child << "0" << true << "centre"
                                          << ""
                                          << "0" << false;
        // The leave history still opens without a current child; its child id is then the empty
        // value.
        QTest::newRow("5 without current child") << QVariant(5) << "2" << none << "0" << true << ""
                                                 << "SPWLeaveRecordViewController"
                                                 << "0" << false;
        // A broadcast push over an open broadcast list pushes a second list on top rather than
        // reusing it.
        QTest::newRow("1 over an open broadcast list") << QVariant(1) << "2" << child << "0" << true
                                                       << "broadcasts" << message << "0" << false;
    }

    void routing() {
        QFETCH(QVariant, pushType);
        QFETCH(QString, identity);
        QFETCH(OptionalString, nowChildID);
        QFETCH(QString, auditBefore);
        QFETCH(bool, hasRoot);
        QFETCH(QString, topScreen);
        QFETCH(QString, expected);
        QFETCH(QString, auditAfter);
        QFETCH(bool, refreshesUser);

        // No start-up has run, so the session and root are fully under the row's control.
        AppDelegate* delegate = delegateWithoutLaunch();
        if (!identity.isEmpty())
            logIn(identity, nowChildID, auditBefore);
        // A logged-out row gets the login root and a logged-in row the main root; a row without a
        // root gets neither.
        if (hasRoot) {
            if (identity.isEmpty())
                delegate->enterLoginViewController();
            else
                delegate->enterMainViewController();
        }
        NavigationController* navigation = rootNavigation();
        // "centre" pushes a parent centre screen carrying childOnTop; any other non-empty value
        // pushes a message list.
        if (!topScreen.isEmpty()) {
            ViewController* top = nullptr;
            if (topScreen == "centre") {
                auto* centre = new SPWParentCenterViewController;
                centre->setChildInfo(childOnTop);
                top = centre;
            } else {
                top = new SPWMessageViewController;
            }
            navigation->pushViewController(top, true);
        }
        // Snapshot of root, stack and user requests, so the checks below can show exactly what the
        // push changed.
        ViewController* rootBefore = Application::shared()->rootViewController();
        const QList<ViewController*> stackBefore =
            navigation ? navigation->viewControllers() : QList<ViewController*>();
        const int userRequestsBefore = m_fixture->server().hits("GET", UserRoute);

        // The payload always carries a badge, and pushType only when the row has one, which lets
        // the missing-type row send no key at all.
        QVariantMap payload{{"aps", QVariantMap{{"badge", 1}}}};
        if (pushType.isValid())
            payload.insert("pushType", pushType);
        QList<FetchResult> answers;
        // The completion records every answer; exactly one NewData is expected whatever the
        // routing did.
        delegate->didReceiveRemoteNotification(
            payload, [&answers](FetchResult result) { answers.append(result); });

        QCOMPARE(answers.size(), 1);
        QVERIFY(answers.first() == FetchResult::NewData);
        // The push client receives the payload unchanged in every row, including rows that route
        // nowhere.
        QCOMPARE(PushService::instance().handledNotifications(), QList<QVariantMap>{payload});
        // The status is checked only when someone is logged in, because logged-out rows have no
        // user.
        if (auto user = SPWSession::sharedInstance()->loggedInUser())
            QCOMPARE(user->auditStatus(), OptionalString(auditAfter));
        if (refreshesUser)
            QVERIFY(m_fixture->server().waitForHits("GET", UserRoute, userRequestsBefore + 1));

        ViewController* root = Application::shared()->rootViewController();
        // A rebuild replaces the root object with a new navigation whose first screen is the
        // identity's home.
        if (expected == "home") {
            QVERIFY(root != rootBefore);
            QVERIFY(rootNavigation());
            QCOMPARE(
                QString(rootNavigation()->viewControllers().first()->metaObject()->className()),
                homeOf(identity));
            return;
        }
        // In every other case the root object stays the same; without a navigation there is no
        // stack to compare.
        QCOMPARE(root, rootBefore);
        if (!navigation)
            return;
        const QList<ViewController*> stack = navigation->viewControllers();
        if (expected.isEmpty()) {
            QCOMPARE(stack, stackBefore);
            return;
        }
        // Opening a screen means exactly one screen pushed, without animation, on top of the
        // unchanged earlier stack.
        QCOMPARE(stack.size(), stackBefore.size() + 1);
        QCOMPARE(stack.mid(0, stackBefore.size()), stackBefore);
        ViewController* opened = stack.last();
        QCOMPARE(QString(opened->metaObject()->className()), expected);
        QVERIFY(!navigation->lastTransitionAnimated());
        // The message list is expected from the Leader storyboard, the class leave list from
        // Teacher, and every other opened screen from Parent.
        const QString storyboard = expected == "SPWMessageViewController"     ? "Leader"
                                   : expected == "SPWLeaveListViewController" ? "Teacher"
                                                                              : "Parent";
        QCOMPARE(opened->storyboardName(), storyboard);
        // Each opened screen takes its input from the session user: class 21, the current child,
        // or for relations the centre's child info.
        if (auto* leaveList = qobject_cast<SPWLeaveListViewController*>(opened))
            QCOMPARE(leaveList->classId(), OptionalString("21"));
        if (auto* history = qobject_cast<SPWLeaveRecordViewController*>(opened))
            QCOMPARE(history->childId(), nowChildID);
        if (auto* relations = qobject_cast<SPWRelationListViewController*>(opened))
            QCOMPARE(relations->childInfo(), topScreen == "centre" ? childOnTop : QJsonObject());
    }

    // The approval is set in memory and the home rebuilt from it; the user is not asked for
    // again (the next login reads the status from the server).
    void approvalIsSetInMemory() {
        // The server would answer with status "0", so refetching the user would undo the approval.
        // The status and hit-count checks below show that no refetch happens.
        m_fixture->server().setReply("GET", UserRoute,
                                     FixtureServer::envelope(0, QJsonObject{{"uid", "1001"},
                                                                            {"identity", "1"},
                                                                            {"classId", "21"},
                                                                            {"auditStatus", "0"}}));
        AppDelegate* delegate = delegateWithoutLaunch();
        logIn("1", QString("31"), QString("0"));
        delegate->enterMainViewController();
        // Lets the requests started by entering the main screen finish, so the count below
        // excludes them.
        QTRY_VERIFY(queueDrained());
        const int userRequests = m_fixture->server().hits("GET", UserRoute);
        // An empty completion handler; only the session state matters here.
        delegate->didReceiveRemoteNotification({{"pushType", 10}}, {});
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->auditStatus(), OptionalString("1"));
        // The status is checked again after the queue drains, so later work did not overwrite it.
        QTRY_VERIFY(queueDrained());
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->auditStatus(), OptionalString("1"));
        QCOMPARE(m_fixture->server().hits("GET", UserRoute), userRequests);
    }

    void launchNotification_data() {
        QTest::addColumn<int>("pushType");
        QTest::addColumn<QString>("firstScreen");
        QTest::newRow("home type rebuilds before the first screen")
            << 2 << "SPWParentHomeViewController";
        QTest::newRow("screen type on the welcome screen opens nothing")
            << 1 << "SPWWelcomeViewController";
    }

    void launchNotification() {
        QFETCH(int, pushType);
        QFETCH(QString, firstScreen);
        // A parent with status "1" is logged in before the relaunch, so the launch starts from
        // that session.
        logIn("2", QString("31"), QString("1"));
        TestEnvironment::relaunch();
        const QVariantMap payload{{"pushType", pushType}};
        // The payload arrives as a launch option rather than through didReceiveRemoteNotification.
        AppDelegate* delegate = launch({{AppDelegate::LaunchRemoteNotificationKey, payload}});
        QVERIFY(delegate->isEnterByClickNotification());
        QCOMPARE(PushService::instance().handledNotifications(), QList<QVariantMap>{payload});
        ViewController* root = Application::shared()->rootViewController();
        // When the root is not a navigation controller, the root itself is the first screen.
        ViewController* first =
            rootNavigation() ? rootNavigation()->viewControllers().first() : root;
        QCOMPARE(QString(first->metaObject()->className()), firstScreen);
        // Nothing is pushed over the first screen, whichever type launched the app.
        if (auto* navigation = rootNavigation())
            QCOMPARE(navigation->viewControllers().size(), 1);
    }

    // The overload without a completion handler only passes the payload to the push client: even a
    // home type leaves the root as it was.
    void plainReceiptOnlyReachesThePushClient() {
        AppDelegate* delegate = delegateWithoutLaunch();
        logIn("2", QString("31"), QString("0"));
        delegate->enterMainViewController();
        ViewController* root = Application::shared()->rootViewController();
        const QVariantMap payload{{"pushType", 2}};
        delegate->didReceiveRemoteNotification(payload);
        QCOMPARE(PushService::instance().handledNotifications(), QList<QVariantMap>{payload});
        QCOMPARE(Application::shared()->rootViewController(), root);
    }

    // Badge

    void badgeOnBecomingActive_data() {
        // One broadcast notification is posted for any nonzero badge, whatever the count, and none
        // for zero.
        QTest::addColumn<int>("badge");
        QTest::addColumn<int>("posts");
        QTest::newRow("no badge") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("three") << 3 << 1;
    }

    void badgeOnBecomingActive() {
        QFETCH(int, badge);
        QFETCH(int, posts);
        AppDelegate* delegate = delegateWithoutLaunch();
        RemoteNotifications::instance().setApplicationIconBadgeNumber(badge);
        QObject observer;
        QList<Notification> heard;
        NotificationCenter::defaultCenter().addObserver(
            &observer, "SPWReceivedBroadcastNotification", nullptr,
            [&heard](const Notification& notification) { heard.append(notification); });

        delegate->applicationDidBecomeActive();
        QCOMPARE(heard.size(), posts);
        for (const Notification& notification : heard) {
            // The notification carries neither an object nor user info.
            QVERIFY(!notification.object);
            QVERIFY(notification.userInfo.isEmpty());
        }
        // Becoming active reads the badge but leaves it as it was.
        QCOMPARE(RemoteNotifications::instance().applicationIconBadgeNumber(), badge);
        NotificationCenter::defaultCenter().removeObserver(&observer);
    }

    void badgeMakesTheOpenHomeReloadItsBroadcasts() {
        AppDelegate* delegate = delegateWithoutLaunch();
        logIn("2", QString("31"), QString("1"));
        delegate->enterMainViewController();
        auto* home =
            qobject_cast<SPWParentHomeViewController*>(rootNavigation()->viewControllers().first());
        QVERIFY(home);
        // The home asks for the broadcasts as it appears, and once more on the badge.
        const QString messages = QStringLiteral("/api/common/GetPushMessageList");
        // Waits for the load the home starts as it appears, so the badge's load is counted on top
        // of it.
        QVERIFY(m_fixture->server().waitForHits("GET", messages, 1));
        const int before = m_fixture->server().hits("GET", messages);
        RemoteNotifications::instance().setApplicationIconBadgeNumber(2);
        delegate->applicationDidBecomeActive();
        QVERIFY(m_fixture->server().waitForHits("GET", messages, before + 1));
    }

    void enteringTheBackgroundClearsTheBadge() {
        AppDelegate* delegate = delegateWithoutLaunch();
        RemoteNotifications& system = RemoteNotifications::instance();
        system.setApplicationIconBadgeNumber(4);
        const int clearsBefore = system.deliveredNotificationClears();

        // Backgrounding clears local notifications once, clears delivered ones once more, and
        // resets the badge.
        delegate->applicationDidEnterBackground();
        QCOMPARE(PushService::instance().localNotificationClears(), 1);
        QCOMPARE(system.applicationIconBadgeNumber(), 0);
        // The badge is expected to pass through 1 before 0, and the test pins that exact sequence.
        QCOMPARE(system.badgeHistory(), (QList<int>{4, 1, 0}));
        QCOMPARE(system.deliveredNotificationClears(), clearsBefore + 1);
    }

    // Registration

    void registrationAtLaunch_data() {
        // Versions before 8.0 take a single legacy registration call; later ones register remote
        // notifications and then the settings.
        QTest::addColumn<QString>("systemVersion");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("8.0 and later")
            << "8.0"
            << QStringList{"registerForRemoteNotifications", "registerUserNotificationSettings:7"};
        QTest::newRow("before 8.0") << "7.1" << QStringList{"registerForRemoteNotificationTypes:7"};
    }

    void registrationAtLaunch() {
        QFETCH(QString, systemVersion);
        QFETCH(QStringList, calls);
        SPWUtilities::setSystemVersion(systemVersion);
        // The launch options must reach the push client unchanged.
        const QVariantMap options{{"someOption", true}};
        launch(options);
        const RemoteNotifications& system = RemoteNotifications::instance();
        QCOMPARE(system.calls(), calls);
        using Type = RemoteNotifications::Type;
        const RemoteNotifications::Types all = Type::Badge | Type::Sound | Type::Alert;
        QCOMPARE(system.userNotificationTypes(), all);

        const PushService& push = PushService::instance();
        QVERIFY(push.isSetUp());
        QCOMPARE(push.launchOptions(), options);
        // Key, channel and production flag are fixed values set up by the delegate at launch.
        QCOMPARE(push.appKey(), QString("a758361beb4b661a0897c6a6"));
        QCOMPARE(push.channel(), QString("App Store"));
        QVERIFY(push.isProduction());
        QCOMPARE(push.registeredTypes(), all);
    }

    void deviceTokenGoesToThePushClient() {
        launch();
        // The token bytes are forwarded to the push client as they are.
        RemoteNotifications::instance().deliverDeviceToken(QByteArray::fromHex("c0ffee42"));
        QCOMPARE(PushService::instance().deviceToken(), QByteArray::fromHex("c0ffee42"));
    }

    void failedRegistrationIsOnlyLogged() {
        launch();
        LogCapture log;
        // A registration failure is logged with its domain, code and message in the format checked
        // below, and no token is stored.
        RemoteNotifications::instance().failRegistration(
            Error(QStringLiteral("RemoteNotificationErrorDomain"), 3010, QString("no service")));
        QVERIFY(log.text().contains("ERROR:RemoteNotificationErrorDomain (3010): no service"));
        QVERIFY(PushService::instance().deviceToken().isEmpty());
    }

    // The registration identifier travels each time the client has connected; whatever it
    // holds, a missing one is the empty text.
    void registrationUpload_data() {
        // A missing identifier, the text "(null)" and an empty one all go out as empty text.
        QTest::addColumn<OptionalString>("identifier");
        QTest::addColumn<QString>("sent");
        QTest::newRow("assigned") << OptionalString("1a0018970a8c") << "1a0018970a8c";
        QTest::newRow("missing") << none << "";
        QTest::newRow("printed nil") << OptionalString("(null)") << "";
        QTest::newRow("empty") << OptionalString("") << "";
    }

    void registrationUpload() {
        QFETCH(OptionalString, identifier);
        QFETCH(QString, sent);
        // A success envelope, so the upload is logged as having succeeded.
        m_fixture->server().setReply("POST", RegistrationRoute,
                                     FixtureServer::envelope(0, QJsonValue("ok")));
        launch();
        LogCapture log;
        // Connecting the client triggers the upload; the queue is drained before the recorded
        // requests are inspected.
        PushService::instance().connect(identifier);
        QVERIFY(m_fixture->server().waitForHits("POST", RegistrationRoute, 1));
        QTRY_VERIFY(queueDrained());
        QList<RecordedRequest> uploads;
        for (const RecordedRequest& request : m_fixture->server().requests())
            if (request.path == RegistrationRoute)
                uploads.append(request);
        // Exactly one upload per connection, carrying the form field even when it is empty.
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().form.contains("registration_id"));
        QCOMPARE(uploads.first().form.value("registration_id"), sent);
        // The success line is logged after the response arrives, hence the polling check.
        QTRY_VERIFY(log.text().contains("上传成功"));

        // Every later connection sends it again.
        PushService::instance().connect(QString("2b1129a81b9d"));
        QVERIFY(m_fixture->server().waitForHits("POST", RegistrationRoute, 2));
        // The latest recorded request is the second upload, carrying the new identifier.
        QCOMPARE(m_fixture->server().requests().last().form.value("registration_id"),
                 QString("2b1129a81b9d"));
    }

    void failedUploadIsNotLoggedAsSuccess() {
        // An error envelope, so the upload must log failure and not the success line.
        m_fixture->server().setReply("POST", RegistrationRoute, FixtureServer::envelope(1003));
        launch();
        LogCapture log;
        PushService::instance().connect(QString("1a0018970a8c"));
        QVERIFY(m_fixture->server().waitForHits("POST", RegistrationRoute, 1));
        QTRY_VERIFY(log.text().contains("registration upload failed"));
        QVERIFY(!log.text().contains("上传成功"));
    }

    // The delegate has not launched, so the push client is not set up and connecting uploads
    // nothing.
    void noUploadBeforeTheClientIsSetUp() {
        delegateWithoutLaunch();
        PushService::instance().connect(QString("1a0018970a8c"));
        QTRY_VERIFY(queueDrained());
        QCOMPARE(m_fixture->server().hits("POST", RegistrationRoute), 0);
    }

    // Start-up

    void relationListIsTheFirstRequestOfALaunch() {
        // Starts logged out, which is why the relation list request is expected without a uid.
        QVERIFY(!SPWSession::sharedInstance()->isLoggedIn());
        launch();
        QVERIFY(m_fixture->server().waitForHits("GET", HoodRoute, 1));
        const QList<RecordedRequest> requests = m_fixture->server().requests();
        QVERIFY(requests.size() >= 2);
        // The gateway request comes first and the parenthood list second, before any other
        // request.
        QCOMPARE(requests.at(0).path, GatewayRoute);
        QCOMPARE(requests.at(1).path, HoodRoute);
        QVERIFY(!requests.at(1).query.contains("uid"));
    }
};

QTEST_MAIN(PushRoutingTest)
#include "tst_pushrouting.moc"
