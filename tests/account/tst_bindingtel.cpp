/*
 * Drives the phone-binding screen end to end from the settings screen, with a fixture server
 * answering the number check, code and change requests. Each test logs a user in, opens the form
 * by tapping the settings row and steps through it with simulated fingers. Step 1 confirms a code
 * sent to the bound number; step 2 checks a new number, asks for its own code and sends the
 * change. Timers are manual, so countdowns and toasts move only when a test fires them, and held
 * replies let a test read the screen between a request and its answer.
 */
#include "account/SPWBindingTelViewController.h"
#include "account/SPWBingdingTelView.h"
#include "account/SPWBingdingTextField.h"
#include "account/SPWLoginViewController.h"
#include "account/SPWSettingsViewController.h"
#include "app/SPWStoryboards.h"
#include "common/AppDelegateCalls.h"
#include "common/SPWTools.h"
#include "models/SPWSession.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ManualTimer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWInsetsLabel.h"

#include <QJsonObject>
#include <QTest>
#include <memory>

namespace {
// Bound is the logged-in user's number and Fresh is the number being bound. The other three are
// the stubbed paths for the number check, the code request and the change.
const QString Bound = QStringLiteral("13800000001");
const QString Fresh = QStringLiteral("13900000009");
const QString Check = QStringLiteral("/api/School/DetectionMobile");
const QString Code = QStringLiteral("/api/user/randomCode");
const QString Change = QStringLiteral("/api/user/changeMobile");

// A successful check answer. The tests use isset 0 for a free number and 1 for a registered one.
FixtureReply isset(int value) {
    return FixtureServer::envelope(0, QJsonObject{{"isset", value}});
}

// The code may be a JSON string or a number. Numeric codes are matched by typed values with a
// leading zero, as 1234 is by 01234.
FixtureReply codeReply(const QJsonValue& code) {
    return FixtureServer::envelope(0, QJsonObject{{"code", code}});
}

// Logs in user 12 with token tok. Identities 0, 1 and 2 are the director, teacher and parent rows
// of the data tables, and a missing mobile makes a user record without a number.
void logIn(const QString& identity, const OptionalString& mobile = Bound) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(identity);
    user->setMobile(mobile);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}
} // namespace

class BindingTelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer, so it reads as null once the navigation is deleted.
    QPointer<NavigationController> m_navigation;

    // The binding, opened as the settings screen opens it.
    SPWBingdingTelView* showBinding(const QString& identity = QStringLiteral("1"),
                                    const OptionalString& mobile = Bound) {
        logIn(identity, mobile);
        auto* settings = new SPWSettingsViewController;
        m_navigation = new NavigationController(settings);
        Application::shared()->setRootViewController(m_navigation);
        Application::shared()->makeKeyAndVisible();
        // Uses qFatal rather than QVERIFY, since QVERIFY can only return from a void function.
        if (!Finger::tap(settings->tableView()->cellForRow(
                IndexPath{0, SPWSettingsViewController::BindingTelRow})))
            qFatal("The binding row cannot be tapped");
        auto* screen =
            qobject_cast<SPWBindingTelViewController*>(m_navigation->topViewController());
        if (!screen || !screen->bingdingTelView())
            qFatal("The settings opened no phone binding");
        return screen->bingdingTelView();
    }

    // The code button of the step the form is in, answered with `code`.
    void askForCode(SPWBingdingTelView* form, const QJsonValue& code, bool checkFirst) {
        // Only step 2 checks the number before asking for its code, and here the check answers
        // that the number is free.
        if (checkFirst)
            m_fixture->server().queueReplies("GET", Check, {isset(0)});
        m_fixture->server().queueReplies("GET", Code, {codeReply(code)});
        // Counted before the tap so that the wait needs exactly one more code request.
        const int before = m_fixture->server().hits("GET", Code);
        QVERIFY(Finger::tap(form->getCodeButton()));
        QVERIFY(m_fixture->server().waitForHits("GET", Code, before + 1));
        QTRY_VERIFY(form->countdown()->isRunning());
        // The progress covers the screen the form fills.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(form->parentWidget()));
    }

    // Step 1 done with a good code.
    void toStepTwo(SPWBingdingTelView* form) {
        // Step 1 needs no number check, and 12345 is five digits, so the form moves straight to
        // step 2.
        askForCode(form, "12345", false);
        QVERIFY(Finger::retype(form->codeTextField(), QStringLiteral("12345")));
        QVERIFY(Finger::tap(form->nextStepButton()));
        QCOMPARE(form->step(), SPWBingdingTelView::Step::BindNew);
    }

    // Taps a button and reads only the toasts it raised. An untappable button yields a marker that
    // no expected list matches.
    QStringList toastsAfter(Button* button) {
        ProgressOverlay::clearRecentToasts();
        if (!Finger::tap(button))
            return {QStringLiteral("(the button could not be tapped)")};
        QCoreApplication::processEvents();
        return ProgressOverlay::recentToasts();
    }

private Q_SLOTS:
    void init() {
        // With manual timers, countdowns and toasts advance only when a test fires them.
        Timer::setFactory(ManualTimer::factory());
        m_fixture = ScreenTestFixture::withDelegate();
    }

    void cleanup() {
        // Editing ends before the fixture is torn down, and the default timer factory is restored
        // last.
        TextField::resignFirstResponder();
        m_fixture.reset();
        Timer::setFactory({});
    }

    void stepOneShowsTheBoundNumberAndTextsIt() {
        SPWBingdingTelView* form = showBinding();
        QCOMPARE(m_navigation->topViewController()->title(), QString("捆绑手机号"));
        QCOMPARE(form->bingdingLabel()->text(), QString(" 您现在绑定的手机号是：%1").arg(Bound));
        QVERIFY(form->newTelTextField()->isHidden());
        QCOMPARE(form->nextStepButton()->title(), QString("下一步"));
        // Both fields take digits from the number pad; the code button is light grey.
        QCOMPARE(form->newTelTextField()->keyboardType(), TextField::KeyboardType::NumberPad);
        QCOMPARE(form->codeTextField()->keyboardType(), TextField::KeyboardType::NumberPad);
        QCOMPARE(form->getCodeButton()->titleColor(), QColor(170, 170, 170));
        QVERIFY(ScreenCheck::capture("binding-step1"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());

        // Step 1 texts the bound number with no prior check and no oldMobile.
        askForCode(form, "12345", false);
        const RecordedRequest sent = m_fixture->server().requests().last();
        QCOMPARE(sent.query.value("mobile"), Bound);
        QVERIFY(!sent.query.contains("oldMobile"));
        QCOMPARE(m_fixture->server().hits("GET", Check), 0);
        QVERIFY(!form->getCodeButton()->isEnabled());
        // One tick shows 59; sixty ticks end the countdown, which the late-code test relies on.
        ManualTimer::active().first()->fire();
        QCOMPARE(form->getCodeButton()->title(), QString("59"));
    }

    // A user record without a number: the heading names none, never "(null)", and the code
    // request is refused before sending, in a text that names nothing either.
    void withoutABoundNumberNothingReadsNull() {
        SPWBingdingTelView* form = showBinding(QStringLiteral("1"), std::nullopt);
        QCOMPARE(form->bingdingLabel()->text(), QString(" 您现在绑定的手机号是："));
        QVERIFY(Finger::tap(form->getCodeButton()));
        // The refusal is a toast raised before any request, so no code request is counted.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"CellNumber wrong:"});
        QCOMPARE(m_fixture->server().hits("GET", Code), 0);
    }

    void stepOneNeedsTheCodeOfTheBoundNumber_data() {
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast"); // empty: the form moves to step 2
        // Step 1 accepts only a five-digit code that matches the one asked for.
        QTest::newRow("empty") << true << ""
                               << "请输入验证码";
        QTest::newRow("four digits") << true << "1234"
                                     << "验证码格式不正确";
        QTest::newRow("six digits") << true << "123456"
                                    << "验证码格式不正确";
        QTest::newRow("no code asked for") << false << "00000"
                                           << "请先获取验证码";
        QTest::newRow("wrong code") << true << "54321"
                                    << "请输入正确验证码";
        QTest::newRow("right code") << true << "12345"
                                    << "";
        QTest::newRow("leading zero") << true << "01234"
                                      << "";
    }
    void stepOneNeedsTheCodeOfTheBoundNumber() {
        QFETCH(bool, askFirst);
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        SPWBingdingTelView* form = showBinding();
        if (askFirst)
            askForCode(form, typed == "01234" ? QJsonValue(1234) : QJsonValue("12345"), false);
        QVERIFY(Finger::retype(form->codeTextField(), typed));
        const QStringList toasts = toastsAfter(form->nextStepButton());
        if (!toast.isEmpty()) {
            QCOMPARE(toasts, QStringList{toast});
            // Every refused row leaves the form on step 1.
            QCOMPARE(form->step(), SPWBingdingTelView::Step::VerifyCurrent);
            return;
        }
        QVERIFY(toasts.isEmpty());
        QCOMPARE(form->step(), SPWBingdingTelView::Step::BindNew);
    }

    // Step 2 starts clean: the first code is gone and the button is free for the new number.
    void stepChangeClearsTheFirstCode() {
        SPWBingdingTelView* form = showBinding();
        toStepTwo(form);
        QVERIFY(form->bingdingLabel()->isHidden());
        QVERIFY(form->newTelTextField()->isVisible());
        // Entering step 2 resets the code field, the countdown and the code button's title.
        QVERIFY(form->codeTextField()->text().isEmpty());
        QCOMPARE(form->codeTextField()->placeholder(), QString(" 请输入新手机的验证码"));
        QCOMPARE(form->nextStepButton()->title(), QString("完成"));
        QVERIFY(form->getCodeButton()->isEnabled());
        QCOMPARE(form->getCodeButton()->title(), QString("获取验证码"));
        QVERIFY(!form->countdown()->isRunning());
        QVERIFY(!form->hasCodeForStep());
        QVERIFY(ScreenCheck::capture("binding-step2"));

        // The first number's code does not bind the new one.
        QVERIFY(Finger::retype(form->newTelTextField(), Fresh));
        QVERIFY(Finger::retype(form->codeTextField(), QStringLiteral("12345")));
        // Refused as not yet asked for, so no change request is sent.
        QCOMPARE(toastsAfter(form->nextStepButton()), QStringList{"请先获取验证码"});
        QCOMPARE(m_fixture->server().hits("GET", Change), 0);
    }

    // What "完成" answers; the change is sent only for a checked number with its own code.
    void stepTwoNeedsACheckedNumberWithItsOwnCode_data() {
        // Rows: asked is a checked number with its code; none asks for nothing; edited changes the
        // number after its code; registered is refused by the check; short code is a four-digit
        // numeric code, which step 2 allows.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("code empty") << "asked"
                                    << ""
                                    << "请输入验证码";
        QTest::newRow("nothing asked") << "none"
                                       << "12345"
                                       << "请先获取验证码";
        QTest::newRow("number edited after its code") << "edited"
                                                      << "12345"
                                                      << "请先获取验证码";
        QTest::newRow("wrong code") << "asked"
                                    << "54321"
                                    << "请输入正确验证码";
        QTest::newRow("registered number") << "registered"
                                           << "12345"
                                           << "该号码已经注册";
        QTest::newRow("no length rule in step 2") << "short code"
                                                  << "1234"
                                                  << "";
    }
    void stepTwoNeedsACheckedNumberWithItsOwnCode() {
        QFETCH(QString, scenario);
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        // A successful change reply, for the one row that gets that far.
        m_fixture->server().setReply("GET", Change, FixtureServer::envelope(0));
        SPWBingdingTelView* form = showBinding();
        toStepTwo(form);
        QVERIFY(Finger::retype(form->newTelTextField(), Fresh));
        if (scenario == "asked" || scenario == "edited") {
            askForCode(form, "12345", true);
        } else if (scenario == "short code") {
            // The numeric 1234 comes back as the code, and the row expects the change request to
            // carry "1234".
            askForCode(form, 1234, true);
        } else if (scenario == "registered") {
            // Held, so that the tap's own toasts are read before the answer can bring one.
            FixtureReply registered = isset(1);
            // Holding the check answer keeps its toast out of toastsAfter's list, which must be
            // empty.
            registered.hold = true;
            m_fixture->server().queueReplies("GET", Check, {registered});
            QCOMPARE(toastsAfter(form->getCodeButton()).size(), 0);
            QTRY_COMPARE(m_fixture->server().heldCount(), 1);
            m_fixture->server().releaseAll();
            // Once released, the registered answer shows its toast and no code is requested for
            // the number.
            QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"该号码已存在"});
            QCOMPARE(m_fixture->server().hits("GET", Code), 1); // the first step's only
            QVERIFY(form->isNewTelUseable());
            // The toast has gone by (its timer is the test's).
            ProgressOverlay::hideNow(form);
        }
        if (scenario == "edited") {
            // Changing the last digit after the code was sent stops the countdown and voids the
            // code.
            QVERIFY(Finger::tap(form->newTelTextField()));
            QVERIFY(Finger::press(Qt::Key_Backspace));
            QVERIFY(Finger::type("8"));
            QVERIFY(!form->countdown()->isRunning());
        }
        QVERIFY(Finger::retype(form->codeTextField(), typed));
        const QStringList toasts = toastsAfter(form->nextStepButton());
        if (!toast.isEmpty()) {
            QCOMPARE(toasts, QStringList{toast});
            QCOMPARE(m_fixture->server().hits("GET", Change), 0);
            return;
        }
        // Only the short-code row gets here, and the change request carries the four typed digits.
        QVERIFY(m_fixture->server().waitForHits("GET", Change, 1));
        QCOMPARE(m_fixture->server().requests().last().query.value("code"), QString("1234"));
    }

    void newNumberCodeRequestChecksFirstAndNamesTheOldNumber() {
        SPWBingdingTelView* form = showBinding();
        toStepTwo(form);
        QVERIFY(Finger::retype(form->newTelTextField(), Fresh));
        askForCode(form, "12345", true);
        QList<RecordedRequest> sent = m_fixture->server().requests();
        // The check is the request just before the code request, and both name the new number. The
        // code request also names the bound number, here for a teacher.
        QCOMPARE(sent.at(sent.size() - 2).path, Check);
        QCOMPARE(sent.at(sent.size() - 2).query.value("mobile"), Fresh);
        QCOMPARE(sent.last().query.value("mobile"), Fresh);
        QCOMPARE(sent.last().query.value("oldMobile"), Bound);
        QVERIFY(form->hasCodeForStep());
    }

    void emptyNewNumberIsRefusedByTheRequest() {
        SPWBingdingTelView* form = showBinding();
        toStepTwo(form);
        // The empty new number is refused with a CellNumber toast before any check is sent.
        QVERIFY(Finger::tap(form->getCodeButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts().size(), 1);
        QVERIFY(ProgressOverlay::recentToasts().first().startsWith("CellNumber wrong:"));
        QCOMPARE(m_fixture->server().hits("GET", Check), 0);
    }

    // A director names the bound number; the others leave it out. Success signs the user out.
    void finishingBindsSignsOutAndOpensTheLogin_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("sendsOld");
        QTest::newRow("director") << "0" << true;
        QTest::newRow("teacher") << "1" << false;
        QTest::newRow("parent") << "2" << false;
    }
    void finishingBindsSignsOutAndOpensTheLogin() {
        QFETCH(QString, identity);
        QFETCH(bool, sendsOld);
        m_fixture->server().setReply("GET", Change, FixtureServer::envelope(0));
        // The stored credentials of the last sign-in, checked at the end to be left in place.
        SPWTools::setUserInfoWithString(Bound, "SPWLogin_CellNumber");
        SPWTools::setUserInfoWithString(QStringLiteral("secret1"), "SPWLogin_Password");
        SPWBingdingTelView* form = showBinding(identity);
        toStepTwo(form);
        QVERIFY(Finger::retype(form->newTelTextField(), Fresh));
        // The server's numeric 2345 matches the typed 02345, and the change request carries 2345.
        askForCode(form, 2345, true);
        QVERIFY(Finger::retype(form->codeTextField(), QStringLiteral("02345")));
        QVERIFY(Finger::tap(form->nextStepButton()));
        QVERIFY(m_fixture->server().waitForHits("GET", Change, 1));
        const RecordedRequest sent = m_fixture->server().requests().last();
        QCOMPARE(sent.query.value("mobile"), Fresh);
        QCOMPARE(sent.query.value("code"), QString("2345"));
        // oldMobile goes with the change only for a director.
        QCOMPARE(sent.query.contains("oldMobile"), sendsOld);
        if (sendsOld)
            QCOMPARE(sent.query.value("oldMobile"), Bound);
        // Success replaces the root with the login screen, signs the user out and shows no toast.
        QTRY_VERIFY(AppDelegateCalls::shared()->isRootViewControllerIsLogin());
        QVERIFY(!SPWSession::sharedInstance()->isLoggedIn());
        QVERIFY(ProgressOverlay::recentToasts().isEmpty());
        // The last login's credentials stay; the next sign-in uses the new number.
        QCOMPARE(SPWTools::getUserString("SPWLogin_CellNumber"), OptionalString(Bound));
    }

    void refusedChangeStaysOnTheForm() {
        // A non-zero status refuses the change. The form shows a toast and keeps the session, the
        // screen and the typed number.
        m_fixture->server().setReply("GET", Change, FixtureServer::envelope(1006));
        SPWBingdingTelView* form = showBinding();
        toStepTwo(form);
        QVERIFY(Finger::retype(form->newTelTextField(), Fresh));
        askForCode(form, "12345", true);
        QVERIFY(Finger::retype(form->codeTextField(), QStringLiteral("12345")));
        QVERIFY(Finger::tap(form->nextStepButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"验证码错误"});
        QVERIFY(SPWSession::sharedInstance()->isLoggedIn());
        QCOMPARE(m_navigation->topViewController()->metaObject()->className(),
                 "SPWBindingTelViewController");
        QCOMPARE(form->newTelTextField()->text(), Fresh);
    }

    // A code asked for in step 1 that arrives once the form is in step 2 is not the new
    // number's.
    void lateFirstStepCodeChangesNothing() {
        SPWBingdingTelView* form = showBinding();
        askForCode(form, "12345", false);
        ManualTimer* timer = ManualTimer::active().first();
        // Sixty ticks run the countdown out, so the code button can be tapped again.
        for (int i = 0; i < 60; ++i)
            timer->fire();
        FixtureReply held = codeReply("77777");
        held.hold = true;
        // The second code request is held, so its answer comes only after the form has moved to
        // step 2.
        m_fixture->server().queueReplies("GET", Code, {held});
        QVERIFY(Finger::tap(form->getCodeButton()));
        QVERIFY(m_fixture->server().waitForHits("GET", Code, 2));
        // The first code is still good, and the form moves on while the second is under way.
        // The request's progress covers the form, so no finger reaches it then: the code and
        // the step are given directly, to show a reply that comes later changes nothing.
        form->codeTextField()->setText(QStringLiteral("12345"));
        form->nextStepButton()->sendTouchUpInside();
        QCOMPARE(form->step(), SPWBingdingTelView::Step::BindNew);
        m_fixture->server().releaseAll();
        // Waits until the held reply's handler has run.
        QTRY_VERIFY(SPWSession::sharedInstance()->handlerQueue().executingCount() == 0);
        QCoreApplication::processEvents();
        // The late reply neither restarts the countdown nor gives step 2 a code: 77777 with the
        // bound number is refused.
        QVERIFY(!form->countdown()->isRunning());
        QVERIFY(form->getCodeButton()->isEnabled());
        QVERIFY(Finger::retype(form->newTelTextField(), Bound));
        QVERIFY(Finger::retype(form->codeTextField(), QStringLiteral("77777")));
        QCOMPARE(toastsAfter(form->nextStepButton()), QStringList{"请先获取验证码"});
    }

    void fieldsTakeElevenDigitsAtMost_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("code field") << 1;
        QTest::newRow("new number") << 2;
    }
    void fieldsTakeElevenDigitsAtMost() {
        QFETCH(int, step);
        SPWBingdingTelView* form = showBinding();
        if (step == 2)
            toStepTwo(form);
        TextField* field = step == 2 ? static_cast<TextField*>(form->newTelTextField())
                                     : static_cast<TextField*>(form->codeTextField());
        QVERIFY(Finger::tap(field));
        // Eleven digits fit without a popup; a twelfth is dropped and raises one alert.
        QVERIFY(Finger::type("13900000009"));
        QVERIFY(!UiTestHooks::isPopupVisible());
        QVERIFY(Finger::type("1"));
        QCOMPARE(field->text(), QString("13900000009"));
        const QList<UiTestHooks::Popup> popups = UiTestHooks::visiblePopups();
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().title, QString("提示"));
        QCOMPARE(popups.first().message, QString("电话不能超过11位"));
        QCOMPARE(popups.first().buttonTitles, QStringList{"确定"});
    }

    void keyboardCoverClosesTheKeyboard() {
        SPWBingdingTelView* form = showBinding();
        QVERIFY(Finger::tap(form->codeTextField()));
        QVERIFY(form->codeTextField()->isFirstResponder());
        // The cover appears when the keyboard is reported shown, and it fills the form above the
        // keyboard's default height.
        Keyboard::postShown();
        QVERIFY(form->clearView()->isVisible());
        QCOMPARE(form->clearView()->height(), form->height() - int(Keyboard::DefaultHeight));
        QVERIFY(Finger::tap(form->clearView()));
        QVERIFY(form->clearView()->isHidden());
        QVERIFY(!form->codeTextField()->isFirstResponder());
        // Reports the keyboard hidden, to match the shown event posted above.
        Keyboard::postHidden();
    }
};

// Runs BindingTelTest inside a full application, which the widgets need.
QTEST_MAIN(BindingTelTest)
#include "tst_bindingtel.moc"
