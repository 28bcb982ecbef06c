/*
 * Exercises the welcome screen in two ways: shown on its own as window content, where it only
 * draws and pages its guide, and made the window root, where it decides whether the login or a
 * home screen comes next. Each case gets a fresh screen test fixture in init, which cleanup drops
 * again. The root cases read three things from that fixture and the app: the fake server's
 * recorded requests and hits, the welcome mark in user defaults, and the toast list. Those cases
 * seed the shared session with restoreUser, make the welcome the root with showWelcome, and then
 * wait for the root to change.
 */
#include "account/SPWLoginViewController.h"
#include "account/SPWWelcomeViewController.h"
#include "app/SPWStoryboards.h"
#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Returns the bottom screen of a navigation root, or the root itself otherwise. value(0) gives
// null on an empty stack, so the qobject_cast checks then fail instead of crashing.
ViewController* firstScreenOfRoot() {
    ViewController* root = Application::shared()->rootViewController();
    if (auto* navigation = qobject_cast<NavigationController*>(root))
        return navigation->viewControllers().value(0);
    return root;
}

// Leaves a logged-in user with identity "1" in the shared session, which the automatic-login case
// expects to end on the teacher's home. Without credentials no phone number or password is saved,
// so an automatic login has nothing to send.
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
    std::unique_ptr<ScreenTestFixture> m_fixture;

    // Builds the welcome through the Main storyboard as the app does, and installs it as root so
    // its root-only decision runs.
    void showWelcome() {
        Application::shared()->setRootViewController(
            Storyboard::instantiate(SPWStoryboards::Main, "SPWWelcomeViewController"));
    }

private Q_SLOTS:
    // A new fixture per case keeps one case's server replies and recorded requests out of the
    // next.
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }

    void cleanup() { m_fixture.reset(); }

    void everyTextCanBeRead() {
        // Shown on its own, the screen stays: it decides only while it is the root.
        SPWWelcomeViewController welcome;
        Application::shared()->window()->setContentView(welcome.view());
        // The capture has to succeed before the text check means anything.
        QVERIFY(ScreenCheck::capture("welcome"));
        // Comparing against an empty list makes any flagged text show up in the failure message.
        QCOMPARE(ScreenCheck::unreadableTexts(welcome.view()), QStringList());
    }

    // The guide the screen offers: a paging view over the whole screen with no pictures of its
    // own, white dots that follow the page the view rests on, and a red "开始" that passes the
    // welcome as the first start does.
    void guidePagesAndStartPassesTheWelcome() {
        // Shown on its own, the screen stays and decides nothing.
        SPWWelcomeViewController screen;
        SPWWelcomeViewController* welcome = &screen;
        Application::shared()->window()->setContentView(welcome->view());
        // Lets work queued by showing the view run before the images and the guide are read.
        QCoreApplication::processEvents();
        // No image names, so the page control below starts with zero pages.
        QCOMPARE(welcome->loadImages(), QStringList());
        welcome->showWelcomeImages();
        ScrollView* guide = welcome->guideScrollView();
        QVERIFY(guide && guide->isPagingEnabled());
        QCOMPARE(guide->size(), welcome->view()->size());
        QCOMPARE(welcome->pageControl()->numberOfPages(), 0);
        QCOMPARE(welcome->pageControl()->currentPageIndicatorTintColor(), QColor(Qt::white));
        QCOMPARE(welcome->startButton()->title(), QString("开始"));

        // Three pages' worth of content: the dots follow the page the view settles on.
        const qreal width = guide->width();
        // With animations off the offset settles inside endDrag, so it can be compared at once.
        guide->setAnimationsEnabled(false);
        guide->setContentSize(QSizeF(3 * width, guide->height()));
        welcome->pageControl()->setNumberOfPages(3);
        // A drag of 0.7 widths to the left settles one page on. With a width of 375 the offset
        // becomes 375 and the current page becomes 1. The next drag of 0.8 widths goes from 375 to
        // 675 and settles on page 2.
        guide->drag(QPointF(-0.7 * width, 0));
        guide->endDrag();
        QCOMPARE(guide->contentOffset().x(), width);
        QCOMPARE(welcome->pageControl()->currentPage(), 1);
        guide->drag(QPointF(-0.8 * width, 0));
        guide->endDrag();
        QCOMPARE(welcome->pageControl()->currentPage(), 2);
        QVERIFY(ScreenCheck::capture("welcome-guide"));

        // The mark is unset before the tap and set after it, so the tap itself sets it.
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        QVERIFY(Finger::tap(welcome->startButton()));
        QVERIFY(UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        QVERIFY(qobject_cast<SPWLoginViewController*>(firstScreenOfRoot()));
    }

    void firstStartMarksTheWelcomeAndOpensTheLogin() {
        showWelcome();
        // The handover runs from the event loop, not inside setRootViewController, hence the
        // processing before the checks.
        QCoreApplication::processEvents();
        QVERIFY(qobject_cast<SPWLoginViewController*>(firstScreenOfRoot()));
        QVERIFY(UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        // With no stored user the first start talks to no server at all.
        QCOMPARE(m_fixture->server().requests().size(), 0);
    }

    void automaticLoginOpensTheHomeAndFetchesTheUploadToken() {
        m_fixture->server().setReply(
            "POST", "/api/user/login",
            FixtureServer::envelope(
                0, QJsonObject{{"uid", "12"}, {"identity", "1"}, {"token", "tok-12"}}));
        m_fixture->server().setReply(
            "GET", "/api/Qiniu/getUploadToken",
            FixtureServer::envelope(0, QJsonObject{{"uploadToken", "up-1"}}));
        // The teacher's home that opens asks for its first broadcast page.
        m_fixture->server().setReply("GET", "/api/common/GetPushMessageList",
                                     FixtureServer::envelope(0, QJsonArray()));
        // A stored user with saved credentials is what makes the welcome try the automatic login.
        restoreUser(true);
        showWelcome();
        // The login and the home's requests travel asynchronously, so this waits until the home is
        // the first screen.
        QTRY_VERIFY(qobject_cast<SPWTeacherHomeViewController*>(firstScreenOfRoot()));
        // Index 1 is taken to be the login request. value() returns an empty request when fewer
        // were recorded, and the path check then fails.
        const RecordedRequest sent = m_fixture->server().requests().value(1);
        QCOMPARE(sent.path, QString("/api/user/login"));
        QCOMPARE(sent.form.value("mobile"), QString("13800000000"));
        // The upload token is fetched after the home opens, so it is waited for rather than
        // counted at once.
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/Qiniu/getUploadToken", 1));
        // Not the first-start path.
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        // A successful automatic login shows no toast.
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // Two rows send a failing state code with saved credentials. The third row has no credentials,
    // so the welcome has nothing to send.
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
        m_fixture->server().setReply(
            "POST", "/api/user/login",
            FixtureServer::envelope(stateCode, QJsonValue(), QString("失败")));
        restoreUser(credentials);
        showWelcome();
        QTRY_VERIFY(qobject_cast<SPWLoginViewController*>(firstScreenOfRoot()));
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        // No failure path fetches the upload token, and none sets the welcome mark.
        QCOMPARE(m_fixture->server().hits("GET", "/api/Qiniu/getUploadToken"), 0);
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
    }

    // The welcome becomes root and is replaced before any events run. Its deferred decision then
    // finds it is no longer root: the mark stays unset and the login the test installed stays in
    // place.
    void replacedBeforeItSettledDoesNothing() {
        showWelcome();
        Application::shared()->setRootViewController(
            Storyboard::instantiate(SPWStoryboards::Login, "SPWLoginViewController"));
        QCoreApplication::processEvents();
        QVERIFY(!UserDefaults::standard().boolValue("IS_SHOW_WELCOME"));
        QVERIFY(qobject_cast<SPWLoginViewController*>(Application::shared()->rootViewController()));
    }
};

// Generates main() for the test object; the moc include supplies the slot metadata QTest runs.
QTEST_MAIN(WelcomeTest)
#include "tst_welcome.moc"
