/*
 * Drives the registration screen end to end with Qt Test, each test reaching it the way a user
 * does: login, register link, identity row. Replies are set per method and path on the fixture
 * server before the screen acts. Assertions then read the recorded requests, the toasts, the
 * manual timers and the top of the navigation stack. init installs manual timers and a fresh
 * fixture before each test, and cleanup undoes both in reverse order, so no test sees another's
 * replies, requests or timers.
 */
#include "account/SPWCreateGardenViewController.h"
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWRegisterViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "app/SPWStoryboards.h"
#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"
#include "support/CodeFormSteps.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWCountdown.h"

#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Eleven-digit number used as the valid phone; the "ten digits" and "bad number" rows drop one
// digit from it to hit the format check.
const QString Phone = QStringLiteral("13800000000");

// Number-check reply with isset 0, meaning the number is free, so the screen goes on to ask for a
// code.
FixtureReply notRegistered() {
    return FixtureServer::envelope(0, QJsonObject{{"isset", 0}});
}

// Takes the code as a JSON value so a test can issue it as text or as a number; the onboarding
// rows use both forms.
FixtureReply codeReply(const QJsonValue& code) {
    return FixtureServer::envelope(0, QJsonObject{{"code", code}});
}

// Login reply whose identity each test sets to the one chosen, so the onboarding screen that
// follows depends on it; uid and token are fixed.
FixtureReply userReply(const QString& identity) {
    return FixtureServer::envelope(
        0, QJsonObject{{"uid", "12"}, {"identity", identity}, {"token", "tok-12"}});
}
} // namespace

// Each private slot is one test; a slot named with _data supplies the rows that the slot of the
// same name without it runs once per row.
class RegisterTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // QPointer so that once the fixture and its windows are gone the pointer reads as null instead
    // of dangling.
    QPointer<NavigationController> m_navigation;

    // The login navigation with the identity choice and the registration pushed, as a user gets
    // there.
    SPWRegisterViewController* showRegister(int identity) {
        // Builds the navigation from the login storyboard and makes it the window root, so every
        // later tap happens on a shown screen.
        ViewController* root =
            Storyboard::instantiate(SPWStoryboards::Login, "SPWNavigationViewController");
        m_navigation = qobject_cast<NavigationController*>(root);
        Application::shared()->setRootViewController(root);
        auto* login = qobject_cast<SPWLoginViewController*>(m_navigation->topViewController());
        // qFatal rather than QVERIFY, because QVERIFY returns with no value on failure and this
        // helper returns a pointer.
        if (!Finger::tap(login->registerButton()))
            qFatal("The register link cannot be tapped");
        auto* choice =
            qobject_cast<SPWSelectIdentityViewController*>(m_navigation->topViewController());
        // Rows are named identityRow0 to identityRow2, and the index is the identity the
        // registration receives, as the first test checks with userIdentify.
        if (!Finger::tap(
                choice->view()->findChild<QWidget*>(QStringLiteral("identityRow%1").arg(identity))))
            qFatal("The identity row cannot be tapped");
        auto* registration =
            qobject_cast<SPWRegisterViewController*>(m_navigation->topViewController());
        // Called only for its effect, so the screen's view exists before any test reaches into its
        // fields.
        registration->view();
        return registration;
    }

    // Asks for a code for the new number the way the user does and waits for it.
    void askForCode(SPWRegisterViewController* screen, const QJsonValue& code) {
        // Always answers the number check with notRegistered, so only the code reply changes
        // between callers.
        CodeFormSteps::askForCode(m_fixture->server(), screen, Phone, notRegistered(), code);
    }

private Q_SLOTS:
    void init() {
        // With manual timers a countdown moves only when a test calls fire(), which makes the
        // second counts exact.
        Timer::setFactory(ManualTimer::factory());
        // A new fixture per test, so replies and recorded requests never carry over between tests.
        m_fixture = ScreenTestFixture::withDelegate();
    }

    void cleanup() {
        // Focus is dropped before the fixture goes, so no field of a freed screen stays first
        // responder into the next test.
        TextField::resignFirstResponder();
        m_fixture.reset();
        // An empty factory puts the default timers back once the fixture holding the manual ones
        // is gone.
        Timer::setFactory({});
    }

    // Rows 0, 1 and 2 are the same identities the onboarding rows map to their destination
    // screens.
    void identityRowOpensTheRegistrationWithoutARequest_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("director") << 0;
        QTest::newRow("teacher") << 1;
        QTest::newRow("parent") << 2;
    }

    void identityRowOpensTheRegistrationWithoutARequest() {
        QFETCH(int, row);
        SPWRegisterViewController* screen = showRegister(row);
        QCOMPARE(screen->userIdentify(), row);
        // Lets any queued request go out before the count is read, so a late request would still
        // fail the test.
        QCoreApplication::processEvents();
        QCOMPARE(m_fixture->server().requests().size(), 0);
        // The bar shows on registration; linkBackPopsToTheLogin checks it is hidden again back on
        // the login.
        QVERIFY(!m_navigation->isNavigationBarHidden());
    }

    void codeRequestChecksTheNumberFirst_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QJsonValue>("isset");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("texted");
        // Rows with an undefined isset are refused on the screen before any request, so their
        // number-check reply is never read.
        QTest::newRow("empty") << "" << QJsonValue() << "请输入手机号" << false;
        QTest::newRow("ten digits") << "1380000000" << QJsonValue() << "手机号格式不正确" << false;
        QTest::newRow("registered") << Phone << QJsonValue(1) << "手机号已注册" << false;
        // isset "1" as text must be refused like the number 1.
        QTest::newRow("registered, as text") << Phone << QJsonValue("1") << "手机号已注册" << false;
        QTest::newRow("new number") << Phone << QJsonValue(0) << "" << true;
    }

    void codeRequestChecksTheNumberFirst() {
        QFETCH(QString, phone);
        QFETCH(QJsonValue, isset);
        QFETCH(QString, toast);
        QFETCH(bool, texted);
        // The number check answers with the row's isset; the code reply is set for every row but
        // should only be used by "new number".
        m_fixture->server().setReply("GET", "/api/School/DetectionMobile",
                                     FixtureServer::envelope(0, QJsonObject{{"isset", isset}}));
        m_fixture->server().setReply("GET", "/api/user/randomCode", codeReply("12345"));
        SPWRegisterViewController* screen = showRegister(1);
        QVERIFY(Finger::retype(screen->phoneTextField(), phone));
        QVERIFY(Finger::tap(screen->authCodeButton()));
        if (texted) {
            CodeFormSteps::expectCodeTexted(m_fixture->server(), screen, phone);
            return;
        }
        // A set isset means the refusal came from the server, so the check request is awaited
        // before asserting that no code was asked.
        if (!isset.isUndefined() && !isset.isNull())
            QVERIFY(m_fixture->server().waitForHits("GET", "/api/School/DetectionMobile", 1));
        CodeFormSteps::expectNoCodeAsked(m_fixture->server(), screen, toast);
    }

    void failedCodeRequestLeavesTheButtonFree_data() {
        QTest::addColumn<QString>("step");
        // Names the request that fails; the other one keeps the success reply set in the test.
        QTest::newRow("number check fails") << "/api/School/DetectionMobile";
        QTest::newRow("code request fails") << "/api/user/randomCode";
    }

    void failedCodeRequestLeavesTheButtonFree() {
        QFETCH(QString, step);
        m_fixture->server().setReply("GET", "/api/School/DetectionMobile", notRegistered());
        m_fixture->server().setReply("GET", "/api/user/randomCode", codeReply("12345"));
        // Set after the two defaults, so its failure reply takes the place of the one set for the
        // same path.
        m_fixture->server().setReply(
            "GET", step, FixtureServer::envelope(3000, QJsonValue(), QString("短信服务繁忙")));
        SPWRegisterViewController* screen = showRegister(2);
        QVERIFY(Finger::retype(screen->phoneTextField(), Phone));
        QVERIFY(Finger::tap(screen->authCodeButton()));
        // Waits because the reply arrives asynchronously; the toast carries the server's message
        // unchanged.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"短信服务繁忙"});
        // After a failure at either step the button is usable again, no countdown runs and no code
        // is kept.
        QVERIFY(screen->authCodeButton()->isEnabled());
        QVERIFY(!screen->countdown()->isRunning());
        QVERIFY(!screen->hasAuthCode());
    }

    void replyWithoutCodeIsAnError() {
        m_fixture->server().setReply("GET", "/api/School/DetectionMobile", notRegistered());
        // A success code with an empty data object, so there is no "code" key to read.
        m_fixture->server().setReply("GET", "/api/user/randomCode",
                                     FixtureServer::envelope(0, QJsonObject{}));
        SPWRegisterViewController* screen = showRegister(2);
        QVERIFY(Finger::retype(screen->phoneTextField(), Phone));
        QVERIFY(Finger::tap(screen->authCodeButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"返回数据错误"});
        QVERIFY(!screen->hasAuthCode());
        QVERIFY(screen->authCodeButton()->isEnabled());
    }

    void countdownRunsSixtySeconds() {
        SPWRegisterViewController* screen = showRegister(1);
        const QString before = screen->authCodeButton()->title();
        askForCode(screen, "12345");
        // The title still matches right after the code arrives, since the countdown changes it
        // only when its timer fires.
        QCOMPARE(screen->authCodeButton()->title(), before);
        // Exactly one live timer, the countdown's, so first() is the one to drive.
        QCOMPARE(ManualTimer::active().size(), 1);
        ManualTimer* timer = ManualTimer::active().first();
        // One fire turns the title to "59", so the count starts at 60 and each fire removes one
        // second.
        timer->fire();
        QCOMPARE(screen->authCodeButton()->title(), QString("59"));
        CodeFormSteps::finishCountdown(screen, timer);
    }

    // Rows are ordered like the checks: number, empty code, empty password, password length, code
    // length, code match. "all empty" shows only the number toast, which proves the number is
    // checked first.
    void formIsCheckedInOrder_data() {
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");
        // True only for the code-length and code-match rows: those refusals stop a running
        // countdown, and earlier ones leave it running.
        QTest::addColumn<bool>("countdownStopped");
        QTest::newRow("all empty") << true << ""
                                   << ""
                                   << ""
                                   << "请输入手机号" << false;
        QTest::newRow("bad number") << true << "1380000000"
                                    << "12345"
                                    << "secret1"
                                    << "手机号格式不正确" << false;
        QTest::newRow("code empty") << true << Phone << ""
                                    << "secret1"
                                    << "请输入验证码" << false;
        QTest::newRow("password empty") << true << Phone << "12345"
                                        << ""
                                        << "请输入密码" << false;
        // Passwords of 5 and of 20 characters are both refused, while "secret1", 7 long, passes.
        QTest::newRow("password 5") << true << Phone << "12345"
                                    << "abcde"
                                    << "密码格式不正确" << false;
        QTest::newRow("password 20")
            << true << Phone << "12345" << QString(20, 'a') << "密码格式不正确" << false;
        // Codes of 4 and 6 digits are refused, so only 5-digit codes reach the match check.
        QTest::newRow("code of 4") << true << Phone << "1234"
                                   << "secret1"
                                   << "验证码格式不正确" << true;
        QTest::newRow("code of 6") << true << Phone << "123456"
                                   << "secret1"
                                   << "验证码格式不正确" << true;
        QTest::newRow("wrong code") << true << Phone << "54321"
                                    << "secret1"
                                    << "请输入正确验证码" << true;
        // Before any code the typed one is compared with 0.
        QTest::newRow("no code issued") << false << Phone << "12345"
                                        << "secret1"
                                        << "请输入正确验证码" << true;
    }

    void formIsCheckedInOrder() {
        QFETCH(bool, askFirst);
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        QFETCH(bool, countdownStopped);
        // Identity 1 throughout; these checks do not depend on the identity.
        SPWRegisterViewController* screen = showRegister(1);
        if (askFirst)
            askForCode(screen, "12345");
        CodeFormSteps::fill(screen, phone, code, password);
        // Drops the toasts left from asking for the code, so only the refusal's toast is compared.
        ProgressOverlay::clearRecentToasts();
        // Taps register and expects no request to /api/user/reg, only the given toast.
        CodeFormSteps::expectRefused(m_fixture->server(), screen->registerButton(), "/api/user/reg",
                                     toast);
        // Without a code asked there is no countdown to look at.
        if (askFirst)
            QCOMPARE(screen->countdown()->isRunning(), !countdownStopped);
        // Enabled when no code was asked or the refusal stopped the countdown. For "bad number",
        // askFirst is true and countdownStopped false, so the button must stay disabled.
        QCOMPARE(screen->authCodeButton()->isEnabled(), !askFirst || countdownStopped);
    }

    // The registration carries the code and the number to the server, which proves them; the
    // screen only compares the typed code with the last one received (0 before any), whatever
    // number was typed since.
    void codeGoesToTheServerWithTheNumberTyped_data() {
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        // "00000" reads as 0, so it passes the compare with no code issued and reaches the server.
        QTest::newRow("no code issued, zeros") << false << Phone << "00000";
        // Number changed to another valid one after the code, with the issued code typed.
        QTest::newRow("number edited after the code") << true << "13900000000"
                                                      << "12345";
    }
    void codeGoesToTheServerWithTheNumberTyped() {
        QFETCH(bool, askFirst);
        QFETCH(QString, phone);
        QFETCH(QString, code);
        // The server refuses the code, so the screen must stay on top with the server's message.
        m_fixture->server().setReply(
            "POST", "/api/user/reg",
            FixtureServer::envelope(3001, QJsonValue(), QString("验证码错误")));
        SPWRegisterViewController* screen = showRegister(1);
        if (askFirst) {
            askForCode(screen, "12345");
            // Editing the number keeps the code and the countdown.
            QVERIFY(Finger::tap(screen->phoneTextField()));
            // One backspace is enough to edit the number; fill then retypes the row's number.
            QVERIFY(Finger::press(Qt::Key_Backspace));
            QVERIFY(screen->hasAuthCode());
            QVERIFY(screen->countdown()->isRunning());
        }
        CodeFormSteps::fill(screen, phone, code, "secret1");
        QVERIFY(Finger::tap(screen->registerButton()));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/reg", 1));
        // The last request is the registration, since nothing is sent after it before the reply.
        const RecordedRequest sent = m_fixture->server().requests().last();
        QCOMPARE(sent.form.value("mobile"), phone);
        QCOMPARE(sent.form.value("code"), code);
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"验证码错误"});
        QCOMPARE(m_navigation->topViewController(), screen);
    }

    void registrationSignsInAndStartsTheOnboarding_data() {
        QTest::addColumn<int>("identity");
        QTest::addColumn<QJsonValue>("issued");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("destination");
        // The code is issued as text, as a number, and as 1234 against typed "01234"; the last row
        // expects the leading zero to still match.
        QTest::newRow("director") << 0 << QJsonValue("12345") << "12345"
                                  << "SPWCreateGardenViewController";
        QTest::newRow("teacher") << 1 << QJsonValue(12345) << "12345"
                                 << "SPWInputTeacherInfoViewController";
        QTest::newRow("parent, leading zero") << 2 << QJsonValue(1234) << "01234"
                                              << "SPWInputParentInfoViewController";
    }

    void registrationSignsInAndStartsTheOnboarding() {
        QFETCH(int, identity);
        QFETCH(QJsonValue, issued);
        QFETCH(QString, typed);
        QFETCH(QString, destination);
        // Registration succeeds and the login answers with the chosen identity; an upload-token
        // request is expected after the login.
        m_fixture->server().setReply("POST", "/api/user/reg",
                                     FixtureServer::envelope(0, QJsonObject{{"uid", "12"}}));
        m_fixture->server().setReply("POST", "/api/user/login",
                                     userReply(QString::number(identity)));
        m_fixture->server().setReply(
            "GET", "/api/Qiniu/getUploadToken",
            FixtureServer::envelope(0, QJsonObject{{"uploadToken", "up"}}));
        SPWRegisterViewController* screen = showRegister(identity);
        askForCode(screen, issued);
        CodeFormSteps::fill(screen, Phone, typed, "secret1");
        // Captures log output while registering, so the typed password can be checked never to
        // appear in it.
        LogCapture log;
        QVERIFY(Finger::tap(screen->registerButton()));
        // The countdown stops at the tap itself, before any reply is handled.
        QVERIFY(!screen->countdown()->isRunning());
        QTRY_COMPARE(QString(m_navigation->topViewController()->metaObject()->className()),
                     destination);
        // The upload-token request may trail the screen change, so it is awaited separately.
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/Qiniu/getUploadToken", 1));

        QList<RecordedRequest> sent = m_fixture->server().requests();
        // Each index holds the last request to its path, or -1 if none was sent.
        int reg = -1, login = -1, token = -1;
        for (int i = 0; i < sent.size(); ++i) {
            if (sent[i].path == "/api/user/reg")
                reg = i;
            else if (sent[i].path == "/api/user/login")
                login = i;
            else if (sent[i].path == "/api/Qiniu/getUploadToken")
                token = i;
        }
        // Also proves that all three were sent: reg is at least 0, and login and token must come
        // after it, for example 3, 4, 5.
        QVERIFY(reg >= 0 && reg < login && login < token);
        QCOMPARE(sent[reg].form.value("mobile"), Phone);
        QCOMPARE(sent[reg].form.value("code"), typed);
        QCOMPARE(sent[reg].form.value("identity"), QString::number(identity));
        // The password goes out as the MD5 hash of what was typed, never as typed.
        QCOMPARE(sent[reg].form.value("password"), *SPWUtilities::md5HashOfStr("secret1"));
        // The login reply has signed the user into the shared session.
        QVERIFY(SPWSession::sharedInstance()->loggedInUser());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        // The progress overlay must be gone once the onboarding screen shows.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
        QVERIFY(!log.text().contains("secret1"));
        // The destination is not told anything: the login root tells it it is onboarding.
        if (auto* garden =
                qobject_cast<SPWCreateGardenViewController*>(m_navigation->topViewController()))
            QVERIFY(!garden->propChangeIdentify());
    }

    // Captures the screen and lists any text on the whole window that ScreenCheck cannot read; the
    // list must be empty.
    void everyTextCanBeRead() {
        SPWRegisterViewController* screen = showRegister(2);
        QVERIFY(ScreenCheck::capture("registration"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
        QVERIFY(screen->view()->isVisible());
    }

    // Mouse and keyboard, field by field, as a person registers.
    void fingerFillsTheFormFieldByFieldAndRegisters() {
        // All five replies are set up front, because the flow below walks through every request in
        // turn.
        m_fixture->server().setReply("GET", "/api/School/DetectionMobile", notRegistered());
        m_fixture->server().setReply("GET", "/api/user/randomCode", codeReply("12345"));
        m_fixture->server().setReply("POST", "/api/user/reg",
                                     FixtureServer::envelope(0, QJsonObject{{"uid", "12"}}));
        m_fixture->server().setReply("POST", "/api/user/login", userReply("1"));
        m_fixture->server().setReply(
            "GET", "/api/Qiniu/getUploadToken",
            FixtureServer::envelope(0, QJsonObject{{"uploadToken", "up"}}));
        SPWRegisterViewController* screen = showRegister(1);

        QVERIFY(Finger::tap(screen->phoneTextField()));
        QVERIFY(Finger::type(Phone));
        QVERIFY(Finger::tap(screen->authCodeButton()));
        // The code request must go out before the countdown is awaited.
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/user/randomCode", 1));
        QTRY_VERIFY(screen->countdown()->isRunning());
        // The user waits for the progress to go before touching the form again.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
        // Tab goes on from the button into the code field beside it, not back to the number.
        QVERIFY(Finger::press(Qt::Key_Tab));
        // Holds the claim above: after Tab the code field has focus.
        QVERIFY(screen->authCodeTextField()->isFirstResponder());
        QVERIFY(Finger::type("12345"));
        QVERIFY(Finger::tap(screen->passwordTextField()));
        QVERIFY(Finger::type("secret1"));
        // Each field holds exactly what was typed into it, with no stray characters from the taps
        // or the Tab.
        QCOMPARE(screen->phoneTextField()->text(), Phone);
        QCOMPARE(screen->authCodeTextField()->text(), QString("12345"));
        QCOMPARE(screen->passwordTextField()->text(), QString("secret1"));

        QVERIFY(Finger::tap(screen->registerButton()));
        QVERIFY(m_fixture->server().waitForHits("POST", "/api/user/reg", 1));
        // Any registration request carries the code that was typed.
        for (const RecordedRequest& sent : m_fixture->server().requests())
            if (sent.path == "/api/user/reg")
                QCOMPARE(sent.form.value("code"), QString("12345"));
        // Identity 1 leads to the teacher's info screen.
        QTRY_VERIFY(
            qobject_cast<SPWInputTeacherInfoViewController*>(m_navigation->topViewController()));
    }

    void failuresAfterTheFormStayOnTheScreen_data() {
        QTest::addColumn<bool>("registrationFails");
        QTest::newRow("registration refused") << true;
        QTest::newRow("registered, login fails") << false;
    }

    void failuresAfterTheFormStayOnTheScreen() {
        QFETCH(bool, registrationFails);
        // Registration either fails with 1004 or succeeds; the login always fails with 3000.
        m_fixture->server().setReply(
            "POST", "/api/user/reg",
            registrationFails ? FixtureServer::envelope(1004, QJsonValue(), QString("验证码错误"))
                              : FixtureServer::envelope(0, QJsonObject{{"uid", "12"}}));
        m_fixture->server().setReply(
            "POST", "/api/user/login",
            FixtureServer::envelope(3000, QJsonValue(), QString("登录失败")));
        SPWRegisterViewController* screen = showRegister(1);
        askForCode(screen, "12345");
        CodeFormSteps::fill(screen, Phone, "12345", "secret1");
        QVERIFY(Finger::tap(screen->registerButton()));
        // Exactly one toast in either case: the registration's message or the login's.
        QTRY_COMPARE(ProgressOverlay::recentToasts().size(), 1);
        // The login is tried only after a successful registration.
        QCOMPARE(m_fixture->server().hits("POST", "/api/user/login"), registrationFails ? 0 : 1);
        QCOMPARE(m_navigation->topViewController(), screen);
        QVERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
        // The password stays in its field, so the user can try again without retyping it.
        QCOMPARE(screen->passwordTextField()->text(), QString("secret1"));
        // The toast shown must not contain the password.
        QVERIFY(!ProgressOverlay::recentToasts().first().contains("secret1"));
        // With no login there is never an upload-token request.
        QCOMPARE(m_fixture->server().hits("GET", "/api/Qiniu/getUploadToken"), 0);
    }

    void linkBackPopsToTheLogin() {
        SPWRegisterViewController* screen = showRegister(0);
        // The login link pops back to the login screen, which hides the navigation bar again.
        QVERIFY(Finger::tap(screen->loginButton()));
        QVERIFY(qobject_cast<SPWLoginViewController*>(m_navigation->topViewController()));
        QVERIFY(m_navigation->isNavigationBarHidden());
    }

    void passwordCanBeShown() {
        SPWRegisterViewController* screen = showRegister(0);
        // Secure entry starts on, and each tap on the button flips it.
        QVERIFY(screen->passwordTextField()->isSecureTextEntry());
        QVERIFY(Finger::tap(screen->showPasswordButton()));
        QVERIFY(!screen->passwordTextField()->isSecureTextEntry());
        QVERIFY(Finger::tap(screen->showPasswordButton()));
        QVERIFY(screen->passwordTextField()->isSecureTextEntry());
    }

    // Pictures of the door screens for a look by eye; written only when asked for.
    void snapshots() {
        // Snapshots are only taken when the folder is set, so normal runs skip this test.
        const QString folder = qEnvironmentVariable("SPW_SNAPSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("SPW_SNAPSHOT_DIR not set");
        SPWRegisterViewController* screen = showRegister(1);
        // Only the number is filled, so the picture shows the code and password fields empty.
        CodeFormSteps::fill(screen, Phone, "", "");
        QVERIFY(Application::shared()->window()->grab().save(folder + "/register.png"));
        // Pops one screen at a time: the registration is grabbed first, then the identity choice,
        // then the login.
        m_navigation->popViewController(false);
        QVERIFY(Application::shared()->window()->grab().save(folder + "/identity.png"));
        m_navigation->popViewController(false);
        QVERIFY(Application::shared()->window()->grab().save(folder + "/login.png"));
    }

    // Return moves focus from number to code to password and then clears it; it never submits the
    // form.
    void returnKeyWalksTheFormAndNeverRegisters() {
        SPWRegisterViewController* screen = showRegister(0);
        CodeFormSteps::fill(screen, Phone, "12345", "secret1");
        QVERIFY(Finger::tap(screen->phoneTextField()));
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(screen->authCodeTextField()->isFirstResponder());
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(screen->passwordTextField()->isFirstResponder());
        QVERIFY(Finger::press(Qt::Key_Return));
        // After the last Return no field has focus at all.
        QVERIFY(!TextField::firstResponder());
        // Lets any queued work run, so a submit set off by Return would still show as a toast or a
        // request.
        QCoreApplication::processEvents();
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        QCOMPARE(m_fixture->server().requests().size(), 0);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(RegisterTest)
#include "tst_register.moc"
