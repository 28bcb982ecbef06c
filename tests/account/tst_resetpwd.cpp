/*
 * Drives the password-reset screen from start to finish, reaching it through the login screen's
 * forgotten-password link. A fixture server answers the number check, the code request and the
 * reset routes. A manual timer factory means the code button's countdown moves only when a test
 * fires it. Each test gets a fresh fixture in init and opens the screen with showReset. It then
 * types and taps through Finger, and judges the result by the requests the server recorded, the
 * toasts shown and the navigation stack.
 */
#include "account/SPWLoginViewController.h"
#include "account/SPWResetPWDViewController.h"
#include "app/SPWStoryboards.h"
#include "common/SPWTools.h"
#include "common/SPWUtilities.h"
#include "platform/ui/Application.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "support/CodeFormSteps.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWTextField.h"

#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Eleven digits, so it passes the screen's format check; the ten-digit rows drop one digit to fail
// that check.
const QString Phone = QStringLiteral("13800000000");
// The number check and the code request are answered as GET, and the reset as POST.
const QString Check = QStringLiteral("/api/School/DetectionMobile");
const QString Code = QStringLiteral("/api/user/randomCode");
const QString Reset = QStringLiteral("/api/user/resetPassword");

// Wraps a registration flag in a success envelope (status 0); the rows pass the flag both as a
// number and as text.
FixtureReply isset(const QJsonValue& value) {
    return FixtureServer::envelope(0, QJsonObject{{"isset", value}});
}

// Success envelope carrying the issued code; the code may be text or, as in the full walk-through,
// a number.
FixtureReply codeReply(const QJsonValue& code) {
    return FixtureServer::envelope(0, QJsonObject{{"code", code}});
}
} // namespace

class ResetPasswordTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // Guarded pointer: each showReset sets it from the root it builds, and it becomes null if that
    // root is destroyed.
    QPointer<NavigationController> m_navigation;

    // The login navigation, and the reset opened by the login screen's link.
    SPWResetPWDViewController* showReset() {
        // The login navigation from the storyboard becomes the root, so the reset screen is
        // reached the way a user reaches it and its bar belongs to that stack.
        ViewController* root =
            Storyboard::instantiate(SPWStoryboards::Login, "SPWNavigationViewController");
        m_navigation = qobject_cast<NavigationController*>(root);
        Application::shared()->setRootViewController(root);
        auto* login = qobject_cast<SPWLoginViewController*>(m_navigation->topViewController());
        // qFatal rather than QVERIFY, because QVERIFY returns from the enclosing function and this
        // helper has to return a pointer.
        if (!Finger::tap(login->forgetPasswordButton()))
            qFatal("The forgotten-password link cannot be tapped");
        auto* reset = qobject_cast<SPWResetPWDViewController*>(m_navigation->topViewController());
        if (!reset)
            qFatal("The link opened no password reset");
        return reset;
    }

    void askForCode(SPWResetPWDViewController* screen, const QString& phone,
                    const QJsonValue& code) {
        // The check always answers registered here, so callers vary only the number and the code
        // issued.
        CodeFormSteps::askForCode(m_fixture->server(), screen, phone, isset(1), code);
    }

    static void fill(SPWResetPWDViewController* screen, const QString& phone, const QString& code,
                     const QString& password, const QString& confirmation) {
        // The shared steps fill number, code and password; the confirmation field belongs to this
        // screen, so it is retyped afterwards.
        CodeFormSteps::fill(screen, phone, code, password);
        QVERIFY(Finger::retype(screen->authPasswordTextField(), confirmation));
    }

private Q_SLOTS:
    void init() {
        // Installed before the fixture so that the screens create manual timers; cleanup puts back
        // the default with an empty factory once the fixture is gone.
        Timer::setFactory(ManualTimer::factory());
        m_fixture = ScreenTestFixture::withDelegate();
    }

    void cleanup() {
        // Focus is dropped before the fixture and its windows are destroyed.
        TextField::resignFirstResponder();
        m_fixture.reset();
        Timer::setFactory({});
    }

    void loginLinkOpensTheResetWithABar() {
        SPWResetPWDViewController* screen = showReset();
        QVERIFY(screen->isVisibleOnScreen());
        QVERIFY(!m_navigation->isNavigationBarHidden());
        // Opening the screen sends nothing; only the code button and the reset button reach the
        // server.
        QCOMPARE(m_fixture->server().requests().size(), 0);
        QVERIFY(ScreenCheck::capture("reset-password"));
        // An empty list means the capture check could read every text in the window.
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // Only a registered number gets a code.
    void codeRequestNeedsARegisteredNumber_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QJsonValue>("registered");
        QTest::addColumn<QString>("toast");
        // The empty and ten-digit rows are refused before any check is sent, so their registration
        // value is never read.
        QTest::newRow("empty") << "" << QJsonValue() << "请输入手机号";
        QTest::newRow("ten digits") << "1380000000" << QJsonValue() << "手机号格式不正确";
        QTest::newRow("not registered") << Phone << QJsonValue(0) << "手机号未注册";
        // Registration is read from a number or from text: 0 and "0" both refuse, while 1 and "1"
        // both lead to a code.
        QTest::newRow("not registered, as text") << Phone << QJsonValue("0") << "手机号未注册";
        QTest::newRow("registered") << Phone << QJsonValue(1) << "";
        QTest::newRow("registered, as text") << Phone << QJsonValue("1") << "";
    }
    void codeRequestNeedsARegisteredNumber() {
        QFETCH(QString, phone);
        QFETCH(QJsonValue, registered);
        QFETCH(QString, toast);
        // Both replies are set up front; which of them the tap reaches depends on the row.
        m_fixture->server().setReply("GET", Check, isset(registered));
        m_fixture->server().setReply("GET", Code, codeReply("12345"));
        SPWResetPWDViewController* screen = showReset();
        QVERIFY(Finger::retype(screen->phoneTextField(), phone));
        QVERIFY(Finger::tap(screen->authCodeButton()));
        // An empty toast marks the rows where the code request must go through.
        if (toast.isEmpty())
            CodeFormSteps::expectCodeTexted(m_fixture->server(), screen, phone);
        else
            CodeFormSteps::expectNoCodeAsked(m_fixture->server(), screen, toast);
    }

    void failedCodeRequestShowsTheServersMessage_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<FixtureReply>("reply");
        QTest::addColumn<QString>("toast");
        // Status 3000 with a message: the screen shows the server's own message instead of a text
        // of its own.
        QTest::newRow("check refused")
            << Check << FixtureServer::envelope(3000, QJsonValue(), QString("服务繁忙"))
            << "服务繁忙";
        QTest::newRow("sms refused")
            << Code << FixtureServer::envelope(3000, QJsonValue(), QString("短信发送失败"))
            << "短信发送失败";
        // A success envelope whose data lacks the code key still counts as a failure and brings
        // the data-error toast.
        QTest::newRow("no code in the reply")
            << Code << FixtureServer::envelope(0, QJsonObject{}) << "返回数据错误";
    }
    void failedCodeRequestShowsTheServersMessage() {
        QFETCH(QString, route);
        QFETCH(FixtureReply, reply);
        QFETCH(QString, toast);
        // The defaults let the request reach both routes; the row's reply is then given for its
        // own route.
        m_fixture->server().setReply("GET", Check, isset(1));
        m_fixture->server().setReply("GET", Code, codeReply("12345"));
        m_fixture->server().setReply("GET", route, reply);
        SPWResetPWDViewController* screen = showReset();
        QVERIFY(Finger::retype(screen->phoneTextField(), Phone));
        QVERIFY(Finger::tap(screen->authCodeButton()));
        // QTRY because the toast follows an asynchronous reply.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        // After a failure the button works again, no code is held and the number stays for another
        // try.
        QVERIFY(screen->authCodeButton()->isEnabled());
        QVERIFY(!screen->hasAuthCode());
        QCOMPARE(screen->phoneTextField()->text(), Phone);
    }

    void countdownRunsSixtySecondsAndThroughRefusedForms() {
        SPWResetPWDViewController* screen = showReset();
        askForCode(screen, Phone, "12345");
        // Once the code arrives, the countdown's timer is the first active one; one fire takes the
        // title from 60 to 59.
        ManualTimer* timer = ManualTimer::active().first();
        timer->fire();
        QCOMPARE(screen->authCodeButton()->title(), QString("59"));
        fill(screen, Phone, "54321", "secret1", "secret1");
        // The screen refuses a wrong code without sending a request, and the refusal leaves the
        // countdown running.
        CodeFormSteps::expectRefused(m_fixture->server(), screen->resetPasswordButton(), Reset,
                                     "请输入正确验证码");
        QVERIFY(screen->countdown()->isRunning());
        CodeFormSteps::finishCountdown(screen, timer);
    }

    // The form's rules in order; the typed code is compared with the last one received (0
    // before any).
    void formIsCheckedInOrder_data() {
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("toast");
        const QString p = QStringLiteral("secret1");
        QTest::newRow("all empty") << true << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "请输入手机号";
        QTest::newRow("bad number") << true << "1380000000"
                                    << "12345" << p << p << "手机号格式不正确";
        QTest::newRow("code empty") << true << Phone << "" << p << p << "请输入验证码";
        QTest::newRow("code of 4") << true << Phone << "1234" << p << p << "验证码格式不正确";
        QTest::newRow("code of 6") << true << Phone << "123456" << p << p << "验证码格式不正确";
        // Without askFirst no code was received, so "12345" is compared with 0 and refused with
        // the wrong-code toast.
        QTest::newRow("no code issued")
            << false << Phone << "12345" << p << p << "请输入正确验证码";
        QTest::newRow("wrong code") << true << Phone << "54321" << p << p << "请输入正确验证码";
        QTest::newRow("password empty") << true << Phone << "12345"
                                        << "" << p << "请输入密码";
        QTest::newRow("password 5") << true << Phone << "12345"
                                    << "abcde"
                                    << "abcde"
                                    << "密码格式不正确";
        // Both five and twenty characters fail, while the seven-character p passes.
        QTest::newRow("password 20")
            << true << Phone << "12345" << QString(20, 'a') << QString(20, 'a') << "密码格式不正确";
        QTest::newRow("confirmation empty") << true << Phone << "12345" << p << ""
                                            << "请输入确认密码";
        QTest::newRow("confirmation differs") << true << Phone << "12345" << p << "secret2"
                                              << "两次密码输入不一致";
    }
    void formIsCheckedInOrder() {
        QFETCH(bool, askFirst);
        QFETCH(QString, phone);
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, toast);
        SPWResetPWDViewController* screen = showReset();
        // The code is always asked for Phone, even in rows that then type another number.
        if (askFirst)
            askForCode(screen, Phone, "12345");
        fill(screen, phone, code, password, confirmation);
        // Drops the toasts left by asking for the code, so only the refusal is compared.
        ProgressOverlay::clearRecentToasts();
        CodeFormSteps::expectRefused(m_fixture->server(), screen->resetPasswordButton(), Reset,
                                     toast);
        QCOMPARE(m_navigation->topViewController(), screen);
    }

    // The reset carries the code and the number to the server, which proves them: a code
    // received before the number was edited, or zeros before any code, pass the screen's check.
    void codeGoesToTheServerWithTheNumberTyped_data() {
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<QString>("code");
        QTest::newRow("no code issued, zeros") << false << "00000";
        QTest::newRow("number edited after the code") << true << "12345";
    }
    void codeGoesToTheServerWithTheNumberTyped() {
        QFETCH(bool, askFirst);
        QFETCH(QString, code);
        // Status 1006 refuses the reset, so the screen stays and the test can read what was sent.
        m_fixture->server().setReply("POST", Reset, FixtureServer::envelope(1006));
        SPWResetPWDViewController* screen = showReset();
        if (askFirst)
            askForCode(screen, Phone, "12345");
        // Turns 13800000000 into 13800000009: backspace removes the last digit, then 9 is typed.
        QVERIFY(Finger::tap(screen->phoneTextField()));
        QVERIFY(Finger::press(Qt::Key_Backspace));
        QVERIFY(Finger::type("9"));
        // Editing the number neither drops a received code nor stops its countdown.
        QCOMPARE(screen->hasAuthCode(), askFirst);
        QCOMPARE(screen->countdown()->isRunning(), askFirst);
        // With no code issued, "00000" matches the 0 the screen holds and passes its check,
        // leaving the server to judge it.
        fill(screen, "13800000009", code, "secret1", "secret1");
        QVERIFY(Finger::tap(screen->resetPasswordButton()));
        QVERIFY(m_fixture->server().waitForHits("POST", Reset, 1));
        const RecordedRequest sent = m_fixture->server().requests().last();
        QCOMPARE(sent.form.value("mobile"), QString("13800000009"));
        QCOMPARE(sent.form.value("code"), code);
        // Waiting for the toast lets the reply be handled before cleanup tears down the fixture.
        QTRY_VERIFY(!ProgressOverlay::recentToasts().isEmpty());
        QCOMPARE(m_navigation->topViewController(), screen);
    }

    // As a person does it: number, code, new password twice, then back at the login.
    void resetPopsBackToTheLoginWithoutAMessage() {
        m_fixture->server().setReply("GET", Check, isset(1));
        // The numeric code 1234 must be accepted when typed as the five characters "01234".
        m_fixture->server().setReply("GET", Code, codeReply(1234));
        m_fixture->server().setReply("POST", Reset, FixtureServer::envelope(0));
        // Credentials of an earlier login, saved so the test can show that a successful reset
        // leaves them alone.
        SPWTools::setUserInfoWithString(QStringLiteral("13700000000"), "SPWLogin_CellNumber");
        SPWTools::setUserInfoWithString(QStringLiteral("oldpass"), "SPWLogin_Password");
        SPWResetPWDViewController* screen = showReset();
        QVERIFY(Finger::tap(screen->phoneTextField()));
        QVERIFY(Finger::type(Phone));
        QVERIFY(Finger::tap(screen->authCodeButton()));
        QVERIFY(m_fixture->server().waitForHits("GET", Code, 1));
        QTRY_VERIFY(screen->countdown()->isRunning());
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
        QVERIFY(Finger::tap(screen->authCodeTextField()));
        QVERIFY(Finger::type("01234"));
        QVERIFY(Finger::tap(screen->passwordTextField()));
        QVERIFY(Finger::type("secret1"));
        // Return in the password field moves focus on to the confirmation field.
        QVERIFY(Finger::press(Qt::Key_Return));
        QVERIFY(screen->authPasswordTextField()->isFirstResponder());
        QVERIFY(Finger::type("secret1"));
        QVERIFY(Finger::press(Qt::Key_Return));
        // The return key never sends the reset.
        QCOMPARE(m_fixture->server().hits("POST", Reset), 0);

        // A successful reset pops the screen, which may delete it; the guard tells the next check
        // whether the screen still exists.
        QPointer<SPWResetPWDViewController> alive(screen);
        QVERIFY(Finger::tap(screen->resetPasswordButton()));
        // Either the screen is gone or the tap stopped its countdown.
        QVERIFY(!alive || !alive->countdown()->isRunning());
        QTRY_VERIFY(qobject_cast<SPWLoginViewController*>(m_navigation->topViewController()));
        const RecordedRequest sent = m_fixture->server().requests().last();
        QCOMPARE(sent.path, Reset);
        QCOMPARE(sent.form.value("mobile"), Phone);
        QCOMPARE(sent.form.value("code"), QString("01234"));
        // The password is sent as the MD5 hash of what was typed, not as the typed text.
        QCOMPARE(sent.form.value("password"), *SPWUtilities::md5HashOfStr("secret1"));
        // Success returns to the login without any toast.
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        // The saved credentials of the last login stay as they were.
        QCOMPARE(SPWTools::getUserString("SPWLogin_CellNumber"), OptionalString("13700000000"));
        QCOMPARE(SPWTools::getUserString("SPWLogin_Password"), OptionalString("oldpass"));
    }

    void refusedResetStaysWithTheForm() {
        m_fixture->server().setReply("POST", Reset, FixtureServer::envelope(1006));
        SPWResetPWDViewController* screen = showReset();
        askForCode(screen, Phone, "12345");
        fill(screen, Phone, "12345", "secret1", "secret1");
        QVERIFY(Finger::tap(screen->resetPasswordButton()));
        // Status 1006 is shown as the wrong-code toast.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"验证码错误"});
        QCOMPARE(m_navigation->topViewController(), screen);
        // After the failure the progress overlay is gone, the typed password is kept and the code
        // button works.
        QVERIFY(!ProgressOverlay::isProgressVisible(screen->view()));
        QCOMPARE(screen->passwordTextField()->text(), QString("secret1"));
        QVERIFY(screen->authCodeButton()->isEnabled());
    }

    void onlyThePasswordCanBeShown() {
        SPWResetPWDViewController* screen = showReset();
        QVERIFY(Finger::tap(screen->showPasswordButton()));
        QVERIFY(!screen->passwordTextField()->isSecureTextEntry());
        // The show-password button switches off secure entry on the password field only; the
        // confirmation stays masked.
        QVERIFY(screen->authPasswordTextField()->isSecureTextEntry());
        QVERIFY(Finger::tap(screen->showPasswordButton()));
        QVERIFY(screen->passwordTextField()->isSecureTextEntry());
    }
};

QTEST_MAIN(ResetPasswordTest)
#include "tst_resetpwd.moc"
