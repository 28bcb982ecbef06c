/*
 * Drives the push-settings screens for the parent, teacher and director roles through their
 * storyboards against a fixture server, and checks what their switches, labels and toasts show.
 * Each test first sets replies for the read route and sometimes the write route. It then opens a
 * screen with show, and waits with settle or answered until the read is handled and the progress
 * overlay is gone. Only then does it inspect the switches by push type. init and cleanup give
 * every test a fresh fixture, a reset notification state and the default system version, so tests
 * do not leak state into one another.
 */
#include "app/SPWStoryboards.h"
#include "common/SPWUtilities.h"
#include "family/SPWDirectorPushViewController.h"
#include "family/SPWParentPushViewController.h"
#include "family/SPWTeacherPushViewController.h"
#include "models/SPWSession.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/services/RemoteNotifications.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Each appearance of a screen posts to the read route once. Each switch flip posts once to the
// write route, as the tests count hits on these two routes.
const QString ReadRoute = QStringLiteral("/api/user/getPushConfig");
const QString WriteRoute = QStringLiteral("/api/user/pushConfig");

// Types 1 to 8; odd types on, even types off unless `on` lists them.
FixtureReply config(const QList<int>& types, const QSet<int>& on) {
    // Every listed type becomes an object with the type as text, and its isOpen is true exactly
    // when `on` contains it. For example, types {1..8} with on {6} turns on only type 6.
    QJsonArray list;
    for (int type : types)
        list.append(QJsonObject{{"type", QString::number(type)}, {"isOpen", on.contains(type)}});
    // An envelope with code 0 is the success reply, while the failure tests use code 3000 with a
    // message.
    return FixtureServer::envelope(0, list);
}

// The full list of push types. Each screen shows switches for only a subset of these types.
QList<int> allTypes() {
    return {1, 2, 3, 4, 5, 6, 7, 8};
}
} // namespace

class PushSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A guarded pointer, so it becomes null once the fixture tears the window down.
    QPointer<NavigationController> m_navigation;

    // The push settings of storyboard and identifier (the director's by the settings' segue),
    // opened on top of a screen standing for the settings.
    SPWPushViewController* show(const QString& storyboard, const QString& identifier) {
        // For "Leader" the identifier is ignored, and the screen comes from the settings segue's
        // destination factory.
        ViewController* made =
            storyboard == "Leader"
                ? Storyboard::segueDestination(QStringLiteral("SPWSettingsViewController"),
                                               QStringLiteral("SPWDirectorPushSegue"))()
                : Storyboard::instantiate(storyboard, identifier);
        auto user = std::make_shared<SPWUserInfo>();
        user->setUid(QStringLiteral("12"));
        // A logged-in session with uid "12" is set up before the screen appears, so its first read
        // is made as that user.
        SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
        SPWSession::sharedInstance()->updateUserInfo(user);
        // A plain root under the screen lets the tests push and pop another controller to make the
        // screen appear again.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        Application::shared()->makeKeyAndVisible();
        // The cast happens before the push and yields null for a controller that is not a push
        // screen. Callers check this with QVERIFY(screen).
        auto* screen = qobject_cast<SPWPushViewController*>(made);
        m_navigation->pushViewController(made, false);
        return screen;
    }

    // Waits until every reply was handled and the progress is gone. A server hit alone says
    // little: it may come before the main thread has even shown the progress.
    static void answered() {
        // The reply handlers run on the session's handler queue, so an empty queue means every
        // reply was processed.
        const OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
        QTRY_VERIFY(queue.executingCount() + queue.waitingCount() == 0);
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(Application::shared()->window()));
    }

    // Waits for the read of the screen's appearance number `count`.
    void settle(SPWPushViewController* screen, int reads) {
        // Waits for the total number of read hits so far, so after one reappearance the caller
        // passes 2.
        QVERIFY(m_fixture->server().waitForHits("POST", ReadRoute, reads));
        answered();
        QVERIFY(screen->isVisibleOnScreen());
    }

    // Each switch of the screen by its push type.
    static QMap<int, bool> states(SPWPushViewController* screen) {
        QMap<int, bool> on;
        // The switch's view tag holds its push type, so the map is keyed by type.
        for (Switch* control : screen->switches())
            on.insert(ViewGeometry::tag(control), control->isOn());
        return on;
    }

private Q_SLOTS:
    void init() {
        // A new fixture per test gives each test fresh server replies and a fresh hit count.
        m_fixture = ScreenTestFixture::withDelegate();
        RemoteNotifications::instance().reset();
        // Registering badge, sound and alert makes the phone-permission label start in the allowed
        // state.
        RemoteNotifications::instance().registerUserNotificationSettings(
            RemoteNotifications::Type::Badge | RemoteNotifications::Type::Sound |
            RemoteNotifications::Type::Alert);
    }

    void cleanup() {
        m_fixture.reset();
        RemoteNotifications::instance().reset();
        // Clears the overridden system version that phonePermissionIsShown sets.
        SPWUtilities::setSystemVersion(std::nullopt);
    }

    // A reply listing every type sets only the screen's own switches.
    void replySetsOnlyTheScreensSwitches_data() {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QList<int>>("types");
        QTest::newRow("parent") << "Parent"
                                << "SPWParentPushViewController" << QList<int>{4, 5, 6, 7, 8};
        QTest::newRow("teacher") << "Teacher"
                                 << "SPWTeacherPushViewController" << QList<int>{3, 4};
        QTest::newRow("director") << "Leader"
                                  << "SPWDirectorPushSegue" << QList<int>{1, 2};
    }
    void replySetsOnlyTheScreensSwitches() {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        QFETCH(QList<int>, types);
        // Types 1, 3, 5 and 7 are on. For the parent row, types {4,5,6,7,8} are expected as
        // {4:off,5:on,6:off,7:on,8:off}.
        m_fixture->server().setReply("POST", ReadRoute, config(allTypes(), {1, 3, 5, 7}));
        SPWPushViewController* screen = show(storyboard, identifier);
        QVERIFY(screen);
        settle(screen, 1);
        QCOMPARE(screen->title(), QString("推送设置"));
        QMap<int, bool> expected;
        for (int type : types)
            expected.insert(type, type % 2 == 1);
        QCOMPARE(states(screen), expected);
        // The screen keeps the whole reply array with all 8 entries, even though it shows only
        // some of them.
        QCOMPARE(screen->pushConfig().size(), 8);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        // The screenshot name carries the row tag, for example "push-parent".
        QVERIFY(ScreenCheck::capture(QStringLiteral("push-%1").arg(QTest::currentDataTag())));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    void isOpenIsReadAsATruthValue_data() {
        QTest::addColumn<QJsonValue>("isOpen");
        QTest::addColumn<bool>("on");
        QTest::newRow("text 0") << QJsonValue("0") << false;
        QTest::newRow("number 0") << QJsonValue(0) << false;
        QTest::newRow("text 1") << QJsonValue("1") << true;
        QTest::newRow("number 1") << QJsonValue(1) << true;
        QTest::newRow("boolean") << QJsonValue(true) << true;
    }
    void isOpenIsReadAsATruthValue() {
        QFETCH(QJsonValue, isOpen);
        QFETCH(bool, on);
        // Type 3 is sent as a number and type 4 as text, so both type encodings are read with the
        // same isOpen value.
        m_fixture->server().setReply(
            "POST", ReadRoute,
            FixtureServer::envelope(0, QJsonArray{QJsonObject{{"type", 3}, {"isOpen", isOpen}},
                                                  QJsonObject{{"type", "4"}, {"isOpen", isOpen}}}));
        auto* screen = qobject_cast<SPWTeacherPushViewController*>(
            show("Teacher", "SPWTeacherPushViewController"));
        // Presetting the opposite state makes the check show that the reply actually set each
        // switch.
        screen->leaveSwitch()->setOn(!on);
        screen->directorSwitch()->setOn(!on);
        settle(screen, 1);
        QCOMPARE(screen->leaveSwitch()->isOn(), on);
        QCOMPARE(screen->directorSwitch()->isOn(), on);
    }

    // Each appearance reads the server again; a type the reply leaves out keeps its switch.
    void missingTypeKeepsItsSwitch() {
        // The first read turns on only type 6. The second read leaves out types 1, 2, 3 and 6 and
        // turns on only type 4.
        m_fixture->server().queueReplies("POST", ReadRoute,
                                         {config(allTypes(), {6}), config({4, 5, 7, 8}, {4})});
        auto* screen = qobject_cast<SPWParentPushViewController*>(
            show("Parent", "SPWParentPushViewController"));
        settle(screen, 1);
        QVERIFY(screen->growSwitch()->isOn());
        QVERIFY(!screen->directorSwitch()->isOn());
        // Pushing and popping a plain controller makes the screen appear again, which triggers the
        // second read.
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        settle(screen, 2);
        // The grow switch was on after the first read and type 6 is absent from the second read,
        // so it keeps its state. The director switch follows type 4 and turns on.
        QVERIFY(screen->growSwitch()->isOn());
        QVERIFY(screen->directorSwitch()->isOn());
    }

    void failedReadKeepsTheSwitches() {
        m_fixture->server().setReply(
            "POST", ReadRoute, FixtureServer::envelope(3000, QJsonValue(), QString("读取失败")));
        auto* screen =
            qobject_cast<SPWDirectorPushViewController*>(show("Leader", "SPWDirectorPushSegue"));
        QVERIFY(screen);
        // Set before the failing read, to show that a failed read leaves the switches untouched.
        screen->reviewSwitch()->setOn(true);
        settle(screen, 1);
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"读取失败"});
        QVERIFY(screen->reviewSwitch()->isOn());
        QVERIFY(!screen->everydaySwitch()->isOn());
        // A failed read stores no config, so the config array stays empty.
        QVERIFY(screen->pushConfig().isEmpty());
    }

    // A flip is sent at once, one request per flip; a refusal says so and the switch stays.
    void flipsAreSentAsTheUserMakesThem() {
        m_fixture->server().setReply("POST", ReadRoute, config(allTypes(), {}));
        // The first write succeeds and the second is refused with code 3000.
        m_fixture->server().queueReplies(
            "POST", WriteRoute,
            {FixtureServer::envelope(0),
             FixtureServer::envelope(3000, QJsonValue(), QString("保存失败"))});
        auto* screen = qobject_cast<SPWParentPushViewController*>(
            show("Parent", "SPWParentPushViewController"));
        settle(screen, 1);
        const QJsonArray before = screen->pushConfig();

        QVERIFY(Finger::tap(screen->leaveSwitch()));
        QVERIFY(m_fixture->server().waitForHits("POST", WriteRoute, 1));
        answered();
        // The write goes as form fields, with both type and isOpen as text.
        RecordedRequest sent = m_fixture->server().requests().last();
        QCOMPARE(sent.form.value("type"), QString("5"));
        QCOMPARE(sent.form.value("isOpen"), QString("1"));
        QVERIFY(screen->leaveSwitch()->isOn());

        QVERIFY(Finger::tap(screen->reviewSwitch()));
        QVERIFY(m_fixture->server().waitForHits("POST", WriteRoute, 2));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"保存失败"});
        sent = m_fixture->server().requests().last();
        QCOMPARE(sent.form.value("type"), QString("8"));
        QCOMPARE(sent.form.value("isOpen"), QString("1"));
        // After a refused write the switch stays where the user flipped it. Only the toast reports
        // the refusal.
        QVERIFY(screen->reviewSwitch()->isOn());
        // Neither the successful write nor the refused one changes the stored config.
        QCOMPARE(screen->pushConfig(), before);
        // Writes trigger no new read, so the read route was hit only by the first appearance.
        QCOMPARE(m_fixture->server().hits("POST", ReadRoute), 1);
    }

    // What the phone allows, read on each appearance, by the way of the system's version.
    void phonePermissionIsShown_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("text");
        QTest::newRow("allowed") << "9.3" << true << "已开启";
        QTest::newRow("turned off") << "9.3" << false << "已关闭";
        QTest::newRow("allowed, before 8.0") << "7.1" << true << "已开启";
        QTest::newRow("turned off, before 8.0") << "7.1" << false << "已关闭";
    }
    void phonePermissionIsShown() {
        QFETCH(QString, system);
        QFETCH(bool, allowed);
        QFETCH(QString, text);
        // Rows before and after 8.0 expect the same texts, so both version paths must agree.
        SPWUtilities::setSystemVersion(system);
        m_fixture->server().setReply("POST", ReadRoute, config(allTypes(), {4}));
        SPWPushViewController* screen = show("Teacher", "SPWTeacherPushViewController");
        settle(screen, 1);
        // Before the allowed types change, the permission label reflects the registration made in
        // init.
        QCOMPARE(screen->pushSwitchLabel()->text(), QString("已开启"));
        // Allowed means only the alert type is allowed, and not allowed means no types at all. The
        // new state is read on the next appearance.
        RemoteNotifications::instance().setAllowedTypes(
            allowed ? RemoteNotifications::Types(RemoteNotifications::Type::Alert)
                    : RemoteNotifications::Types());
        m_navigation->pushViewController(new ViewController, false);
        m_navigation->popViewController(false);
        settle(screen, 2);
        QCOMPARE(screen->pushSwitchLabel()->text(), text);
        // The server's settings are shown and changed all the same.
        QVERIFY(qobject_cast<SPWTeacherPushViewController*>(screen)->directorSwitch()->isOn());
    }
};

// Expands into a main that runs every private slot as a test. The moc include after it is needed
// because Q_OBJECT is declared in this source file.
QTEST_MAIN(PushSettingsTest)
#include "tst_push.moc"
