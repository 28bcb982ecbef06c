/*
 * Tests the identity-choice screen in switch mode. A user logged in with identity code 0, 1 or 2
 * (director, teacher or parent, as the data rows name them) taps a row. Tapping the user's own
 * identity only shows a prompt. Tapping another identity calls the switchIdentity route, stores
 * the new identity and pushes the matching setup screen, while a refused switch leaves everything
 * as it was. Each test gets a fresh ScreenTestFixture from init and drops it in cleanup. The
 * helpers run in the order logIn, showSwitch, tapRow, and held fixture replies let tests act while
 * the switch request is still in flight.
 */
#include "account/SPWCreateGardenViewController.h"
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWRegisterViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "app/SPWStoryboards.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Puts a user with uid "12" and the given identity code into the shared session, login state first
// and then user info, so every screen that reads loggedInUser sees this identity.
void logIn(const QString& identity) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Reads propChangeIdentify from whichever of the three setup screens is given; any other class
// yields false, so a QVERIFY on it also fails when an unexpected screen was pushed.
bool changeIdentifyOf(ViewController* screen) {
    if (auto* garden = qobject_cast<SPWCreateGardenViewController*>(screen))
        return garden->propChangeIdentify();
    if (auto* teacher = qobject_cast<SPWInputTeacherInfoViewController*>(screen))
        return teacher->propChangeIdentify();
    if (auto* parent = qobject_cast<SPWInputParentInfoViewController*>(screen))
        return parent->propChangeIdentify();
    return false;
}
} // namespace

class SelectIdentityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer, because each showSwitch call replaces the root controller and the previous stack
    // can be destroyed under it.
    QPointer<NavigationController> m_navigation;

    // Switch mode, opened from a home as the homes do.
    SPWSelectIdentityViewController* showSwitch() {
        // The screen comes from the Login storyboard and is put into switch mode before it is
        // pushed, so it already knows its mode when it appears.
        auto* screen = qobject_cast<SPWSelectIdentityViewController*>(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWSelectIdentityViewController"));
        screen->setPropChangeIdentify(true);
        // A plain root controller sits under the choice screen, so the choice is at index 1 after
        // the push and popping it leaves a stack of one.
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        m_navigation->pushViewController(screen, true);
        return screen;
    }

    // A parent chooses the director's row; the server holds its answer.
    bool startHeldSwitch(SPWSelectIdentityViewController** screen) {
        // Code 0 is a successful reply; hold keeps the server from sending it until releaseAll, so
        // callers can look at the in-flight state.
        FixtureReply held = FixtureServer::envelope(0);
        held.hold = true;
        m_fixture->server().setReply("GET", "/api/user/switchIdentity", held);
        // A parent tapping row 0 makes a real switch rather than the same-identity prompt.
        logIn("2");
        *screen = showSwitch();
        // True only when the tap landed and exactly one request is being held; qWaitFor gives
        // false on timeout.
        return tapRow(*screen, 0) &&
               QTest::qWaitFor([this] { return m_fixture->server().heldCount() == 1; });
    }

    // A finger on the identity's row.
    static bool tapRow(SPWSelectIdentityViewController* screen, int row) {
        // Rows are found by object name, identityRow followed by the row index, so row 0 is
        // identityRow0.
        return Finger::tap(
            screen->view()->findChild<QWidget*>(QStringLiteral("identityRow%1").arg(row)));
    }

private Q_SLOTS:
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }

    void cleanup() { m_fixture.reset(); }

    void choosingTheSameIdentityOnlySaysSo_data() {
        QTest::addColumn<int>("identity");
        QTest::addColumn<QString>("message");
        // The row index equals the identity code, so logging in with a code and tapping the same
        // index picks the current identity.
        QTest::newRow("director") << 0 << "您已经是幼儿园园长身份";
        QTest::newRow("teacher") << 1 << "您已经是老师身份";
        QTest::newRow("parent") << 2 << "您已经是家长身份";
    }

    void choosingTheSameIdentityOnlySaysSo() {
        QFETCH(int, identity);
        QFETCH(QString, message);
        logIn(QString::number(identity));
        SPWSelectIdentityViewController* screen = showSwitch();
        QVERIFY(tapRow(screen, identity));
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().title, QString("提示"));
        QCOMPARE(popups.first().message, message);
        QCOMPARE(popups.first().buttonTitles, QStringList{"知道了"});
        // Lets queued work run first, so a request or push started by the tap would show up in the
        // checks below.
        QCoreApplication::processEvents();
        QCOMPARE(m_fixture->server().requests().size(), 0);
        QCOMPARE(m_navigation->topViewController(), screen);
    }

    void switchOpensTheFirstSetupScreen_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("destination");
        // Each case moves to a different identity; the row index is both the identity sent to the
        // server and the one stored afterwards.
        QTest::newRow("parent to director") << "2" << 0 << "SPWCreateGardenViewController";
        QTest::newRow("director to teacher") << "0" << 1 << "SPWInputTeacherInfoViewController";
        QTest::newRow("teacher to parent") << "1" << 2 << "SPWInputParentInfoViewController";
    }

    void switchOpensTheFirstSetupScreen() {
        QFETCH(QString, current);
        QFETCH(int, row);
        QFETCH(QString, destination);
        m_fixture->server().setReply("GET", "/api/user/switchIdentity", FixtureServer::envelope(0));
        logIn(current);
        SPWSelectIdentityViewController* screen = showSwitch();
        QVERIFY(tapRow(screen, row));
        // QTRY, because the push waits for the asynchronous server reply.
        QTRY_COMPARE(QString(m_navigation->topViewController()->metaObject()->className()),
                     destination);
        QCOMPARE(m_fixture->server().hits("GET", "/api/user/switchIdentity"), 1);
        // The query carries the chosen row as identity, e.g. tapping row 1 sends identity=1.
        QCOMPARE(m_fixture->server().requests().last().query.value("identity"),
                 QString::number(row));
        // The pushed setup screen must itself be in change-identity mode.
        QVERIFY(changeIdentifyOf(m_navigation->topViewController()));
        // The choice stays below the setup screen.
        QCOMPARE(m_navigation->viewControllers().value(1), screen);
        // The session holds the new identity, and after relaunch it is read back from storage, not
        // only from memory.
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->identity(),
                 OptionalString(QString::number(row)));
        TestEnvironment::relaunch();
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->identity(),
                 OptionalString(QString::number(row)));
        // A successful switch shows no toast.
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void failedSwitchKeepsTheIdentity() {
        // A non-zero code with a message: the screen is expected to show that message as a toast
        // and nothing else.
        m_fixture->server().setReply(
            "GET", "/api/user/switchIdentity",
            FixtureServer::envelope(3000, QJsonValue(), QString("切换失败")));
        logIn("2");
        SPWSelectIdentityViewController* screen = showSwitch();
        QVERIFY(tapRow(screen, 0));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"切换失败"});
        QCOMPARE(m_navigation->topViewController(), screen);
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->identity(), OptionalString("2"));
        // The progress shown during the request is taken down again after the failure.
        QVERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
    }

    void everyTextCanBeRead() {
        logIn("2");
        SPWSelectIdentityViewController* screen = showSwitch();
        // Saves a screenshot named identity-choice, then requires no unreadable text anywhere in
        // the window and exactly three visible cells.
        QVERIFY(ScreenCheck::capture("identity-choice"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
        QCOMPARE(screen->tableView()->visibleCells().size(), 3);
    }

    // The wait covers the whole window, back button included: the user cannot leave half-way.
    void progressCoversTheWindow() {
        SPWSelectIdentityViewController* screen = nullptr;
        QVERIFY(startHeldSwitch(&screen));
        // Lets the screen put up its progress overlay before it is looked for.
        QCoreApplication::processEvents();
        Window* window = Application::shared()->window();
        QVERIFY(ProgressOverlay::isProgressVisible(window));
        // The overlay sits on the window and not on the screen's own view, which is what covers
        // the back button.
        QVERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
        m_fixture->server().releaseAll();
        QTRY_VERIFY(m_navigation->topViewController() != screen);
        // The wait is taken down on the next turn of the event loop, after the push.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(window));
    }

    // The server switched: the stored user follows even when nobody is left to show it.
    void identityIsStoredWhenTheScreenWentMeanwhile() {
        SPWSelectIdentityViewController* screen = nullptr;
        QVERIFY(startHeldSwitch(&screen));
        // Pops without animation and flushes deferred deletes, so the screen is destroyed before
        // the held reply arrives.
        m_navigation->popViewController(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_fixture->server().releaseAll();
        // Identity 0 is row 0, tapped in startHeldSwitch; it must be stored although no screen is
        // left to handle the reply.
        QTRY_COMPARE(SPWSession::sharedInstance()->loggedInUser()->identity(), OptionalString("0"));
        TestEnvironment::relaunch();
        QCOMPARE(SPWSession::sharedInstance()->loggedInUser()->identity(), OptionalString("0"));
        // Nothing is pushed for the vanished screen; only the plain root remains.
        QCOMPARE(m_navigation->viewControllers().size(), 1);
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    void switchModeNeverRegisters() {
        m_fixture->server().setReply("GET", "/api/user/switchIdentity", FixtureServer::envelope(0));
        logIn("2");
        SPWSelectIdentityViewController* screen = showSwitch();
        QVERIFY(tapRow(screen, 1));
        QTRY_VERIFY(m_navigation->topViewController() != screen);
        // The switch leads to a setup screen and never to the register screen.
        QVERIFY(!qobject_cast<SPWRegisterViewController*>(m_navigation->topViewController()));
    }
};

QTEST_MAIN(SelectIdentityTest)
#include "tst_selectidentity.moc"
