/*
 * Drives the login screen the way a person would, with simulated taps, typing and key presses
 * against the fixture server. Each test checks what the screen shows, what it sends and which
 * screen ends on top. init builds a fresh ScreenTestFixture before every test function and cleanup
 * drops focus and then the fixture, so no screen, reply or focus carries over. showLogin installs
 * the login storyboard's navigation root as the application root, and rootNavigation later reads
 * that root back to find the screen on top.
 */
#include "account/SPWLoginViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "app/SPWStoryboards.h"
#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Reachability.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UiTestHooks.h"
#include "school/SPWTeacherHomeViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Builds the data part of a successful login reply; identity "1" is what the success tests pass
// before waiting for the teacher home.
QJsonObject userJson(const QString& identity) {
    return QJsonObject{
        {"uid", "12"},     {"identity", identity}, {"name", "王老师"}, {"mobile", "13800000000"},
        {"schoolId", "9"}, {"classId", "4"},       {"token", "tok-12"}};
}

// Null when the root is not a NavigationController, which is why the waiting checks test it before
// use.
NavigationController* rootNavigation() {
    return qobject_cast<NavigationController*>(Application::shared()->rootViewController());
}
} // namespace

class LoginTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;

    // Takes the first controller of the storyboard's navigation root as the login screen. The
    // pending message is set before the root is installed, so it is already in place when the
    // screen comes up, as pendingMessageIsShownOnLoad expects.
    SPWLoginViewController* showLogin(const OptionalString& errorMsg = std::nullopt) {
        ViewController* root =
            Storyboard::instantiate(SPWStoryboards::Login, "SPWNavigationViewController");
        auto* navigation = qobject_cast<NavigationController*>(root);
        auto* login = qobject_cast<SPWLoginViewController*>(navigation->viewControllers().first());
        login->setErrorMsg(errorMsg);
        Application::shared()->setRootViewController(root);
        return login;
    }

    // As a person fills the form: each field tapped, then typed into.
    static bool fill(SPWLoginViewController* login, const QString& phone, const QString& password) {
        // An empty value still taps its field, so focus moves as usual, but types nothing; the &&
        // chain stops at the first gesture that fails and reports false.
        return Finger::tap(login->phoneTextField()) && (phone.isEmpty() || Finger::type(phone)) &&
               Finger::tap(login->passwordTextField()) &&
               (password.isEmpty() || Finger::type(password));
    }

private Q_SLOTS:
    // QtTest calls init before each test function and each data row, so every run starts with its
    // own fixture server and delegate.
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }

    void cleanup() {
        // Focus is dropped before the fixture goes, so no text field stays first responder into
        // the next test.
        TextField::resignFirstResponder();
        m_fixture.reset();
    }

    // The rows show the order of the checks: phone presence, then phone format, then password
    // presence, then password length. "both empty" and "ten digits" stop at the phone although the
    // password is also wrong; lengths 5 and 20 fail while 6 and 19 pass, so accepted passwords run
    // from 6 to 19 characters.
    void formIsCheckedInOrder_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast"); // empty: the form passes and the request is sent
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "请输入手机号";
        QTest::newRow("phone empty, password set") << ""
                                                   << "secret1"
                                                   << "请输入手机号";
        QTest::newRow("ten digits") << "1380000000"
                                    << ""
                                    << "手机号格式不正确";
        // The number's pad has no blank key: a blank never gets into the number.
        QTest::newRow("blank before the number") << " 13800000000"
                                                 << "secret1"
                                                 << "";
        QTest::newRow("password empty") << "13800000000"
                                        << ""
                                        << "请输入密码";
        QTest::newRow("5 characters") << "13800000000"
                                      << "abcde"
                                      << "密码格式不正确";
        QTest::newRow("20 characters") << "13800000000" << QString(20, 'a') << "密码格式不正确";
        QTest::newRow("6 characters") << "13800000000"
                                      << "abcdef"
                                      << "";
        QTest::newRow("19 characters") << "13800000000" << QString(19, 'a') << "";
        // The password is not trimmed: the hash compared in the test is of the text with both
        // blanks.
        QTest::newRow("blanks kept in the password") << "13800000000"
                                                     << " abc12 "
                                                     << "";
    }

    void formIsCheckedInOrder() {
        QFETCH(QString, phone);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        // Rows that pass the form reach this reply, a refusal with code 1001, so no row leaves the
        // login screen; rows that fail the form must never hit the route at all.
        m_fixture->server().setReply("POST", "/api/user/login", FixtureServer::envelope(1001));
        SPWLoginViewController* login = showLogin();
        QVERIFY(fill(login, phone, password));
        QVERIFY(Finger::tap(login->loginButton()));
        if (toast.isEmpty()) {
            QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/login", 1));
            const RecordedRequest sent = m_fixture->server().requests().last();
            // For the leading-blank row the field holds only the digits, so the sent mobile equals
            // phone.trimmed().
            QCOMPARE(sent.form.value("mobile"), phone.trimmed());
            // The password goes out as the MD5 hash of the typed text, not as the text itself.
            QCOMPARE(sent.form.value("password"), *SPWUtilities::md5HashOfStr(password));
            return;
        }
        // Lets the queued toast post before the list of recent toasts is read.
        QCoreApplication::processEvents();
        // Exactly one toast, from the first failing check; later checks add nothing.
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(m_fixture->server().hits("POST", "/api/user/login"), 0);
    }

    // Code 1001 is shown with the app's own wording instead of the server's message; any other
    // code shows the server's errorMsg as it came.
    void failedLoginKeepsTheForm_data() {
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<QString>("errorMsg");
        QTest::addColumn<QString>("toast");
        QTest::newRow("wrong password") << 1001 << "密码错误"
                                        << "账号或密码错误，请重新输入";
        QTest::newRow("other server error") << 3000 << "服务器维护中"
                                            << "服务器维护中";
    }

    void failedLoginKeepsTheForm() {
        QFETCH(int, stateCode);
        QFETCH(QString, errorMsg);
        QFETCH(QString, toast);
        m_fixture->server().setReply("POST", "/api/user/login",
                                     FixtureServer::envelope(stateCode, QJsonValue(), errorMsg));
        SPWLoginViewController* login = showLogin();
        QVERIFY(fill(login, "13800000000", "Pa55word-typed"));
        // Capture starts before the tap, so every log line written during the request is kept for
        // the check that the typed password never appears.
        LogCapture log;
        QVERIFY(Finger::tap(login->loginButton()));
        QTRY_VERIFY(ProgressOverlay::recentToasts().contains(toast));
        QCOMPARE(ProgressOverlay::recentToasts().size(), 1);
        QVERIFY(!ProgressOverlay::isProgressVisible(login->view()));
        // A refusal leaves both fields as typed, the form on top, no progress overlay and no user
        // in the session.
        QCOMPARE(login->phoneTextField()->text(), QString("13800000000"));
        QCOMPARE(login->passwordTextField()->text(), QString("Pa55word-typed"));
        QCOMPARE(rootNavigation()->topViewController(), login);
        QVERIFY(!SPWSession::sharedInstance()->loggedInUser());
        QVERIFY(!log.text().contains("Pa55word-typed"));
        QVERIFY(!ProgressOverlay::recentToasts().join(' ').contains("Pa55word-typed"));
    }

    // What a person reads when the network fails: the phone's own texts, in Chinese.
    void transportFailuresAreToastedInChinese_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server never answers") << "silent"
                                              << "请求超时。";
        QTest::newRow("nobody listening") << "closed"
                                          << "未能连接到服务器。";
        // A name no network knows (reserved never to resolve): with a network, the server cannot
        // be found; with no route out, the phone says it is offline.
        QTest::newRow("unknown name") << "unknown name"
                                      << "未能找到使用指定主机名的服务器。";
        // This row falls to the last branch too, so its gateway names the unresolvable host
        // exactly as in the "unknown name" row; only the reachability override set after showLogin
        // tells the two apart.
        QTest::newRow("no route out") << "offline"
                                      << "似乎已断开与互联网的连接。";
    }
    void transportFailuresAreToastedInChinese() {
        QFETCH(QString, server);
        QFETCH(QString, toast);
        // Its destructor runs on every way out of the test, including the early return of a
        // failing QVERIFY, so the reachability override never reaches later tests.
        struct Restore {
            ~Restore() { Reachability::clearOverride(); }
        } restore;
        // Replies to GET /gate.php with stateCode 0 and the given url, which steers the later API
        // requests to that base instead of the fixture server.
        const auto gatewayAnswers = [&](const QByteArray& apiUrl) {
            m_fixture->server().setReply(
                "GET", "/gate.php",
                FixtureServer::json("{\"stateCode\":0,\"url\":\"" + apiUrl + "\"}"));
        };
        if (server == "silent") {
            // hold keeps the reply back, and the short transfer timeout lets the timeout toast
            // arrive well inside the wait below.
            FixtureReply silent = FixtureServer::json("{}");
            silent.hold = true;
            m_fixture->server().setReply("POST", "/api/user/login", silent);
            SPWSession::sharedInstance()->sessionMgr()->setTransferTimeout(300);
        } else if (server == "closed") {
            // 0 means no free port was found; otherwise the port is one nobody listens on, so the
            // connection is refused.
            const quint16 port = FixtureServer::unusedPort();
            QVERIFY(port != 0);
            gatewayAnswers("http://127.0.0.1:" + QByteArray::number(port) + "/api/");
        } else {
            gatewayAnswers("https://sproutway.invalid/api/");
        }
        SPWLoginViewController* login = showLogin();
        if (server == "offline")
            Reachability::setOverride(false, false);
        QVERIFY(Finger::tap(login->phoneTextField()));
        QVERIFY(Finger::type("13800000000"));
        QVERIFY(Finger::tap(login->passwordTextField()));
        QVERIFY(Finger::type("secret1"));
        QVERIFY(Finger::tap(login->loginButton()));
        // 30000 ms instead of QTRY's default of 5000, since name lookups and timeouts can take
        // longer than that.
        QTRY_COMPARE_WITH_TIMEOUT(ProgressOverlay::recentToasts(), QStringList{toast}, 30000);
        QCOMPARE(rootNavigation()->topViewController(), login);
    }

    void successOpensTheHomeWithoutFetchingTheUploadToken() {
        m_fixture->server().setReply("POST", "/api/user/login",
                                     FixtureServer::envelope(0, userJson("1")));
        // The teacher's home that opens asks for its first broadcast page.
        m_fixture->server().setReply("GET", "/api/common/GetPushMessageList",
                                     FixtureServer::envelope(0, QJsonArray()));
        SPWLoginViewController* login = showLogin();
        QVERIFY(fill(login, "13800000000", "secret1"));
        QVERIFY(Finger::tap(login->loginButton()));
        // The root is replaced when the home opens, so rootNavigation is tested before use;
        // value(0) gives null on an empty stack instead of failing.
        QTRY_VERIFY(rootNavigation() && qobject_cast<SPWTeacherHomeViewController*>(
                                            rootNavigation()->viewControllers().value(0)));
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        QCOMPARE(SPWLoginHandler::savedCellNumber(), OptionalString("13800000000"));
        // Neither a GET nor a POST for the upload token is made during login.
        QCOMPARE(m_fixture->server().hits("GET", "/api/Qiniu/getUploadToken"), 0);
        QCOMPARE(m_fixture->server().hits("POST", "/api/Qiniu/getUploadToken"), 0);
    }

    // Mouse and keyboard, as a person signs in: each field tapped, then typed into.
    void fingerFillsTheFormFieldByFieldAndSignsIn() {
        m_fixture->server().setReply("POST", "/api/user/login",
                                     FixtureServer::envelope(0, userJson("1")));
        SPWLoginViewController* login = showLogin();
        QVERIFY(Finger::tap(login->phoneTextField()));
        QVERIFY(Finger::type("13800000000"));
        QVERIFY(Finger::tap(login->passwordTextField()));
        QVERIFY(Finger::type("secret1"));
        QCOMPARE(login->phoneTextField()->text(), QString("13800000000"));
        QCOMPARE(login->passwordTextField()->text(), QString("secret1"));
        // Only the focused field with text shows its clear button: the password field has focus,
        // while the phone field has text but not focus.
        QVERIFY(login->passwordTextField()->isFirstResponder());
        QVERIFY(login->passwordTextField()->isClearButtonVisible());
        QVERIFY(!login->phoneTextField()->isClearButtonVisible());

        // A tap on the page below the form closes the keyboard.
        QVERIFY(Finger::tapAt(QPoint(187, 600)));
        QVERIFY(!TextField::firstResponder());
        QVERIFY(!login->passwordTextField()->isClearButtonVisible());

        QVERIFY(Finger::tap(login->loginButton()));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/login", 1));
        // The home that opens asks for its own data too: take the login by its path.
        RecordedRequest sent;
        // Keeps the last request to the login path; the home's own requests may follow it in the
        // log.
        for (const RecordedRequest& request : m_fixture->server().requests()) {
            if (request.path == QLatin1String("/api/user/login"))
                sent = request;
        }
        QCOMPARE(sent.form.value("mobile"), QString("13800000000"));
        QCOMPARE(sent.form.value("password"), *SPWUtilities::md5HashOfStr("secret1"));
        QTRY_VERIFY(rootNavigation() && qobject_cast<SPWTeacherHomeViewController*>(
                                            rootNavigation()->viewControllers().value(0)));
    }

    void everyTextCanBeRead() {
        SPWLoginViewController* login = showLogin();
        // Saves a capture named "login", then requires every text on the view to be readable and
        // the register link to sit at the right edge.
        QVERIFY(ScreenCheck::capture("login"));
        QCOMPARE(ScreenCheck::unreadableTexts(login->view()), QStringList());
        QCOMPARE(login->registerButton()->contentHorizontalAlignment(),
                 Qt::Alignment(Qt::AlignRight));
    }

    void pendingMessageIsShownOnLoad() {
        showLogin(QStringLiteral("账号在另一处登录，请重新登录"));
        // The message toast is posted through the event loop, so events are processed before the
        // list is read.
        QCoreApplication::processEvents();
        QCOMPARE(ProgressOverlay::recentToasts(), QStringList{"账号在另一处登录，请重新登录"});
    }

    void noMessageWithoutOne() {
        showLogin();
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
    }

    // The bar is hidden while the login screen is on top, shown once the register tap pushes the
    // identity choice, and hidden again when that screen is popped.
    void barIsHiddenOnlyWhileTheLoginScreenShows() {
        SPWLoginViewController* login = showLogin();
        NavigationController* navigation = rootNavigation();
        QVERIFY(navigation->isNavigationBarHidden());
        QVERIFY(Finger::tap(login->registerButton()));
        auto* identity =
            qobject_cast<SPWSelectIdentityViewController*>(navigation->topViewController());
        QVERIFY(identity);
        // Reached from login, the identity choice is not in switch mode.
        QVERIFY(!identity->propChangeIdentify());
        QVERIFY(!navigation->isNavigationBarHidden());
        navigation->popViewController(false);
        QVERIFY(navigation->isNavigationBarHidden());
    }

    // Return on the phone field moves focus to the password field, and return there only drops
    // focus; neither key starts a login, so the server sees no request.
    void returnKeyNeverSignsIn() {
        SPWLoginViewController* login = showLogin();
        QVERIFY(fill(login, "13800000000", "secret1"));
        QVERIFY(Finger::tap(login->phoneTextField()));
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(login->passwordTextField()->isFirstResponder());
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(!TextField::firstResponder());
        QCoreApplication::processEvents();
        QCOMPARE(m_fixture->server().hits("POST", "/api/user/login"), 0);
    }

    // Classes 2 to 5 each have their own background; 0, 1, 6 and 7 give an empty name.
    void backgroundFollowsTheResolutionClass_data() {
        QTest::addColumn<unsigned>("resolution");
        QTest::addColumn<QString>("image");
        QTest::newRow("0") << 0u << "";
        QTest::newRow("1") << 1u << "";
        QTest::newRow("2") << 2u << "Login_480h";
        QTest::newRow("3") << 3u << "Login_568h";
        QTest::newRow("4") << 4u << "Login_667h";
        QTest::newRow("5") << 5u << "Login_736h";
        QTest::newRow("6") << 6u << "";
        QTest::newRow("7") << 7u << "";
    }

    void backgroundFollowsTheResolutionClass() {
        QFETCH(unsigned, resolution);
        QFETCH(QString, image);
        QCOMPARE(SPWLoginViewController::backgroundImageName(resolution), image);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(LoginTest)
#include "tst_login.moc"
