// The parent's leave form: its choices and periods as a table over a pinned "now", and the form
// itself driven against the fixture server as a parent fills it in.

#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonModel.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePickerSheet.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWLeaveFormState.h"
#include "records/SPWLeavePresentation.h"
#include "records/SPWLeaveViewController.h"
#include "support/Finger.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"
#include "widgets/SPWBlueButton.h"

#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <memory>

namespace {
// Route that the form posts to. Replies are queued on it and recorded requests are checked against
// it.
const QString LeavePath = QStringLiteral("/api/School/askForLeave");
// Every expected instant is built in this zone, and the tests that do day arithmetic call
// Clock::setTimeZone with it first. Midnight, noon and the dates in button titles then fall where
// the expected values put them.
const QTimeZone Shanghai("Asia/Shanghai");
using State = SPWLeaveFormState;

// Builds a wall-clock instant in Shanghai. With the defaults, at(2026, 12, 14) is that day's
// midnight, and the expected periods are written as such midnights. at(2026, 12, 14, 12) is its
// noon.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Shanghai);
}

// Logs in as uid 12, identity "2", with child 301. sendsSickLeave later expects exactly these uid
// and childId values in the posted form.
void logIn() {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(QStringLiteral("2"));
    user->setNowChildID(QStringLiteral("301"));
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}

// Waits until the session's handler queue has nothing running or waiting and no progress overlay
// shows. It returns false if qWaitFor times out first, so a hung request fails the QVERIFY instead
// of letting later checks read a half-finished state.
bool settled() {
    return QTest::qWaitFor([] {
        OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
        return queue.executingCount() == 0 && queue.waitingCount() == 0 &&
               !ScreenCheck::progressShowing();
    });
}

// Whole seconds since the epoch as a decimal string, the form that startTime and endTime take in
// the posted form. For example, seconds(at(2026, 12, 14)) is that Shanghai midnight.
QString seconds(const QDateTime& instant) {
    return QString::number(instant.toSecsSinceEpoch());
}
} // namespace

// Lets the Day and Part enums travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(SPWLeaveFormState::Day)
Q_DECLARE_METATYPE(SPWLeaveFormState::Part)

class LeaveFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;
    // A QPointer, so a navigation controller deleted between steps reads as null instead of
    // dangling.
    QPointer<NavigationController> m_navigation;

    // Valid only between init, which creates the fixture, and cleanup, which resets it.
    FixtureServer& server() { return m_fixture->server(); }

    // Each call installs a new navigation controller as the root, with a blank controller
    // underneath, and pushes the form without animation. Once the form is popped,
    // topViewController is that blank root, which is what sendsSickLeave waits for at the end.
    SPWLeaveViewController* open() {
        auto* form = new SPWLeaveViewController;
        m_navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(m_navigation);
        m_navigation->pushViewController(form, false);
        return form;
    }

    // Hides whatever overlay is on the window at once, so the next tap reaches the form instead of
    // a toast.
    static void dismissToasts() { ProgressOverlay::hideNow(Application::shared()->window()); }

    // Focuses the memo view with a tap, then types. Because of &&, nothing is typed if the tap
    // fails, and the result is false.
    static bool typeReason(SPWLeaveViewController* form, const QString& reason) {
        return Finger::tap(form->memoTextView()) && Finger::type(reason);
    }

private Q_SLOTS:
    // A fresh fixture and an empty toast history for every test, so recentToasts comparisons see
    // only this test's toasts. The parent login then precedes any open().
    void init() {
        m_fixture = ScreenTestFixture::withDelegate();
        ProgressOverlay::clearRecentToasts();
        logIn();
    }
    // Closes leftover popups, such as the success alert from a test that stopped early, before the
    // fixture is torn down.
    void cleanup() {
        UiTestHooks::dismissAllPopups();
        m_fixture.reset();
    }

    // What each choice sends. Custom days start at the picked day's midnight, so a one-day
    // leave is one whole day.
    void periods_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<State::Day>("day");
        QTest::addColumn<State::Part>("part");
        QTest::addColumn<QDate>("customStart"); // invalid: not picked
        QTest::addColumn<QDate>("customEnd");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // 9:30 is before noon, so the morning is still offered in the rows that use it.
        const QDateTime morning = at(2026, 12, 14, 9, 30);
        // A whole day runs from today's midnight to the next midnight: 14 00:00 to 15 00:00.
        QTest::newRow("today, whole day")
            << morning << State::Day::Today << State::Part::FullDay << QDate() << QDate()
            << at(2026, 12, 14) << at(2026, 12, 15);
        // A morning runs from the day's midnight to noon of the same day.
        QTest::newRow("tomorrow morning")
            << morning << State::Day::Tomorrow << State::Part::Morning << QDate() << QDate()
            << at(2026, 12, 15) << at(2026, 12, 15, 12);
        // An afternoon runs from noon to the next midnight.
        QTest::newRow("today afternoon")
            << morning << State::Day::Today << State::Part::Afternoon << QDate() << QDate()
            << at(2026, 12, 14, 12) << at(2026, 12, 15);
        // Tomorrow rolls over the month: Jan 31 gives Feb 1 00:00 to Feb 2 00:00.
        QTest::newRow("tomorrow at a month's end")
            << at(2027, 1, 31, 10) << State::Day::Tomorrow << State::Part::FullDay << QDate()
            << QDate() << at(2027, 2, 1) << at(2027, 2, 2);
        // At 23:59 on Dec 31, tomorrow is already in the next year: Jan 1 to Jan 2, 2027.
        QTest::newRow("tomorrow at the year's end")
            << at(2026, 12, 31, 23, 59) << State::Day::Tomorrow << State::Part::FullDay << QDate()
            << QDate() << at(2027, 1, 1) << at(2027, 1, 2);
        // With only a start picked, the end becomes the following midnight. Picking the 16th sends
        // 16 00:00 to 17 00:00.
        QTest::newRow("custom start only: that whole day")
            << morning << State::Day::None << State::Part::None << QDate(2026, 12, 16) << QDate()
            << at(2026, 12, 16) << at(2026, 12, 17);
        // With only an end picked, the leave starts at today's midnight and ends at the picked
        // day's midnight. That gives 14 00:00 to 18 00:00, four days, with the 18th itself not
        // included.
        QTest::newRow("custom end only: from today's midnight")
            << morning << State::Day::None << State::Part::None << QDate() << QDate(2026, 12, 18)
            << at(2026, 12, 14) << at(2026, 12, 18);
        QTest::newRow("custom start and end")
            << morning << State::Day::None << State::Part::None << QDate(2026, 12, 16)
            << QDate(2026, 12, 19) << at(2026, 12, 16) << at(2026, 12, 19);
    }
    // Applies the choices in a fixed order: day, part, custom start, custom end. It then picks a
    // kind and commits with status 0 and a reason, so commit has nothing to refuse and returns
    // nullopt. Start and end are read after that successful commit.
    void periods() {
        QFETCH(QDateTime, now);
        QFETCH(State::Day, day);
        QFETCH(State::Part, part);
        QFETCH(QDate, customStart);
        QFETCH(QDate, customEnd);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        // The zone is set before the state is built, so its midnight and noon arithmetic use
        // Shanghai.
        Clock::setTimeZone(Shanghai);
        State state(now);
        if (day != State::Day::None)
            state.selectDay(day, now);
        if (part != State::Part::None)
            state.selectPart(part);
        if (customStart.isValid())
            state.pickStartDay(customStart);
        if (customEnd.isValid())
            state.pickEndDay(customEnd);
        // The state counts as custom exactly when either custom day was picked, whatever day or
        // part came before.
        QCOMPARE(state.isCustomDate(), customStart.isValid() || customEnd.isValid());
        state.selectKind(State::Kind::Personal);
        QCOMPARE(state.commit(0, QStringLiteral("家里有事"), now), std::nullopt);
        QCOMPARE(state.startDate(), start);
        QCOMPARE(state.endDate(), end);
    }

    // Strictly after 12:00:00 today has no morning: the afternoon stands in its place, closer
    // to the whole day. Tomorrow has its morning back, and keeps the part chosen.
    void noonCutoff_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("afternoon");
        QTest::newRow("11:59:59") << at(2026, 12, 14, 11, 59, 59) << false;
        // Noon itself still has its morning. The cutoff only takes effect from 12:00:01.
        QTest::newRow("12:00:00 still has its morning") << at(2026, 12, 14, 12) << false;
        QTest::newRow("12:00:01") << at(2026, 12, 14, 12, 0, 1) << true;
        QTest::newRow("late evening") << at(2026, 12, 14, 23, 30) << true;
    }
    // Before and after the cutoff, the default part and the afternoon button's margin change
    // together. The margin is 12 when the morning is hidden and 112 otherwise, and sendsCustomDay
    // measures the same two values on screen.
    void noonCutoff() {
        QFETCH(QDateTime, now);
        QFETCH(bool, afternoon);
        Clock::setTimeZone(Shanghai);
        State state(now);
        QCOMPARE(state.isMorningHidden(), afternoon);
        QCOMPARE(state.part(), afternoon ? State::Part::Afternoon : State::Part::FullDay);
        QCOMPARE(state.pmLeftMargin(), afternoon ? 12 : 112);

        // Tomorrow always has a morning, so the margin goes back to 112 even when today's cutoff
        // has passed.
        state.selectDay(State::Day::Tomorrow, now);
        QVERIFY(!state.isMorningHidden());
        QCOMPARE(state.pmLeftMargin(), 112);
        // Morning is chosen on tomorrow, then the day is switched back to today. After noon the
        // part falls back to Afternoon; before noon Morning survives the switch.
        state.selectPart(State::Part::Morning);
        state.selectDay(State::Day::Today, now);
        QCOMPARE(state.isMorningHidden(), afternoon);
        QCOMPARE(state.part(), afternoon ? State::Part::Afternoon : State::Part::Morning);
    }

    // Each row sets up one refusal, or none, and names the toast that commit returns.
    void checks_data() {
        QTest::addColumn<qint64>("childStatus");
        QTest::addColumn<QString>("steps"); // c: custom start picked, p: a part tapped after it
        QTest::addColumn<bool>("kindChosen");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("toast"); // empty: it goes
        // Status values 3 and 2 both give the class-membership toast, even though the kind and
        // reason are present.
        QTest::newRow("not in class") << qint64(3) << "" << true << "r"
                                      << "孩子已经不属于本班,不能查阅/无法提交";
        QTest::newRow("left the class") << qint64(2) << "" << true << "r"
                                        << "孩子已经不属于本班,不能查阅/无法提交";
        // A custom start followed by a part tap leaves no day chosen, so commit asks for a time.
        QTest::newRow("a part after custom days, no day") << qint64(0) << "cp" << true << "r"
                                                          << "请选择一个时间";
        QTest::newRow("no kind") << qint64(0) << "" << false << "r"
                                 << "请选择请假理由";
        // The custom start supplies the period, so the empty reason is the only gap left.
        QTest::newRow("no reason") << qint64(0) << "c" << true << ""
                                   << "请输入请假原因";
        // A reason made only of spaces passes, and status 1 is accepted.
        QTest::newRow("blanks are a reason") << qint64(1) << "" << true << "  "
                                             << "";
    }
    // The state starts at 9:30 on the 14th, and the custom start is the 20th, a later day.
    void checks() {
        QFETCH(qint64, childStatus);
        QFETCH(QString, steps);
        QFETCH(bool, kindChosen);
        QFETCH(QString, reason);
        QFETCH(QString, toast);
        Clock::setTimeZone(Shanghai);
        const QDateTime now = at(2026, 12, 14, 9, 30);
        State state(now);
        if (steps.contains('c'))
            state.pickStartDay(QDate(2026, 12, 20));
        if (steps.contains('p'))
            state.selectPart(State::Part::Morning);
        if (kindChosen)
            state.selectKind(State::Kind::Sick);
        // value_or maps a successful commit, nullopt, to an empty string, which matches the empty
        // toast column.
        QCOMPARE(state.commit(childStatus, reason, now).value_or(QString()), toast);
    }

    // Each row maps a start and an end to the text shown.
    void periodText_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QString>("text");
        // Midnight to the next midnight is shown as the start date alone.
        QTest::newRow("one day") << at(2026, 12, 14) << at(2026, 12, 15) << "12月14日";
        // Midnight to noon adds the morning word.
        QTest::newRow("morning") << at(2026, 12, 14) << at(2026, 12, 14, 12) << "12月14日上午";
        // Noon to the next midnight adds the afternoon word.
        QTest::newRow("afternoon") << at(2026, 12, 14, 12) << at(2026, 12, 15) << "12月14日下午";
        // For a span of several days, the second date is the end midnight's own date. An end of
        // the 17th at 00:00 shows as 12月17日.
        QTest::newRow("three days") << at(2026, 12, 14) << at(2026, 12, 17) << "12月14日-12月17日";
    }
    void periodText() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QString, text);
        Clock::setTimeZone(Shanghai);
        // Time is called on the type itself, with no state, and formats in the zone set just
        // above.
        QCOMPARE(State::Time(start, end), text);
    }

    // "isFever" is 0 only while the fever button is the chosen one, whatever the kind.
    void feverFlag_data() {
        // Each character of taps is one tap, applied in order.
        QTest::addColumn<QString>("taps"); // s sick, p personal, f fever, n no fever
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("isFever");
        // The flag is inverted: isFever is false when fever was chosen, matching the "0" that
        // sendsSickLeave expects in the post.
        QTest::newRow("sick with fever") << "sf" << 1 << false;
        QTest::newRow("sick, no fever") << "sn" << 1 << true;
        // Sick with no fever answer leaves isFever true.
        QTest::newRow("sick, not answered") << "s" << 1 << true;
        QTest::newRow("personal") << "p" << 0 << true;
        // Switching to personal hides the fever buttons but keeps the fever choice, so type is 0
        // while isFever stays false.
        QTest::newRow("fever chosen, then personal") << "sfp" << 0 << false;
        // A later "no fever" tap replaces the earlier fever choice.
        QTest::newRow("fever, then no fever") << "sfn" << 1 << true;
    }
    // The state is built at 9:00 on the 14th.
    void feverFlag() {
        QFETCH(QString, taps);
        QFETCH(int, type);
        QFETCH(bool, isFever);
        State state(at(2026, 12, 14, 9));
        for (const QChar tap : taps) {
            if (tap == 's')
                state.selectKind(State::Kind::Sick);
            else if (tap == 'p')
                state.selectKind(State::Kind::Personal);
            else if (tap == 'f')
                state.selectFever(State::Fever::Fever);
            else
                state.selectFever(State::Fever::NoFever);
            // After every tap, the fever buttons are shown unless that tap was personal. Fever and
            // no-fever taps in these rows always follow a sick tap.
            QCOMPARE(state.isFeverShown(), tap != 'p');
        }
        // Type is 1 after a final sick choice and 0 after a final personal choice.
        QCOMPARE(state.type(), type);
        QCOMPARE(state.isFever(), isFever);
    }

    // A sick leave with fever for today: the server's 1021 names the period and keeps the form
    // filled in; the second try is confirmed and closes the form.
    void sendsSickLeave() {
        // Pinning now to 9:30 sets both date buttons to the 14th and 15th and defaults the period
        // to today's whole day, with the morning still offered.
        Clock::pin(at(2026, 12, 14, 9, 30));
        // The first post receives code 1021 and the second receives code 0, in that order.
        server().queueReplies("POST", LeavePath,
                              {FixtureServer::envelope(1021), FixtureServer::envelope(0)});
        SPWLeaveViewController* form = open();
        QCOMPARE(form->todayButton()->title(), QString("今天\n12月14日"));
        QCOMPARE(form->tomorrowButton()->title(), QString("明天\n12月15日"));
        QCOMPARE(form->startDateButton()->title(), QString("12月14日"));
        QCOMPARE(form->endDateButton()->title(), QString("12月15日"));
        QCOMPARE(form->memoTextView()->placeholder(), QString("备注"));
        // The chosen day and part are shown as disabled buttons, so today and the whole day start
        // disabled.
        QVERIFY(!form->todayButton()->isEnabled());
        QVERIFY(!form->totalDayButton()->isEnabled());
        QVERIFY(!form->halfDayButton()->isHidden());
        // The fever buttons stay hidden until sick is chosen.
        QVERIFY(form->isFeverButton()->isHidden());

        // Committing without a kind gives the kind toast, and nothing is posted yet.
        QVERIFY(Finger::tap(form->commitButton()));
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{"请选择请假理由"});
        dismissToasts();
        QVERIFY(Finger::tap(form->sickLeaveButton()));
        QVERIFY(!form->sickLeaveButton()->isEnabled());
        // The chosen kind is drawn blue and the other one light gray.
        QCOMPARE(ViewGeometry::backgroundColor(form->sickLeaveButton()), QColor(77, 201, 227));
        QCOMPARE(ViewGeometry::backgroundColor(form->errandLeaveButton()), QColor(247, 247, 247));
        QVERIFY(!form->isFeverButton()->isHidden());
        QVERIFY(!form->isFeverLabel()->isHidden());
        // Choosing fever disables its button, the same way a chosen day or kind is disabled.
        QVERIFY(Finger::tap(form->isFeverButton()));
        QVERIFY(!form->isFeverButton()->isEnabled());
        QVERIFY(typeReason(form, QStringLiteral("发烧 38.5 & 咳嗽")));
        // No text on the form may be unreadable before the screenshot is taken.
        QVERIFY(ScreenCheck::unreadableTexts(form->view()).isEmpty());
        QVERIFY(ScreenCheck::capture("leaveForm"));
        QVERIFY(Finger::tap(form->commitButton()));
        // Waits for the server to record the first post, which gets the 1021 reply.
        QVERIFY(server().waitForHits("POST", LeavePath, 1));
        QVERIFY(settled());
        // The 1021 reply produces a toast naming the already-taken day. The form stays open with
        // the kind and the reason intact.
        QTRY_VERIFY(ProgressOverlay::recentToasts().contains("12月14日您已经请过假了"));
        QCOMPARE(m_navigation->topViewController(), form);
        QVERIFY(!form->sickLeaveButton()->isEnabled());
        QCOMPARE(form->memoTextView()->text(), QString("发烧 38.5 & 咳嗽"));

        // The request just sent, decoded into its form fields.
        const RecordedRequest sent = server().requests().last();
        QCOMPARE(sent.path, LeavePath);
        QCOMPARE(sent.form.value("uid"), QString("12"));
        QCOMPARE(sent.form.value("childId"), QString("301"));
        // Today's whole day is sent as the two midnights, in whole seconds.
        QCOMPARE(sent.form.value("startTime"), seconds(at(2026, 12, 14)));
        QCOMPARE(sent.form.value("endTime"), seconds(at(2026, 12, 15)));
        QCOMPARE(sent.form.value("type"), QString("1"));
        // "0" because fever was chosen.
        QCOMPARE(sent.form.value("isFever"), QString("0"));
        QCOMPARE(QUrl::fromPercentEncoding(sent.form.value("reason").toUtf8()),
                 QString("发烧 38.5 & 咳嗽"));

        // The second commit sends the same filled-in form and receives the queued code 0.
        dismissToasts();
        QVERIFY(Finger::tap(form->commitButton()));
        QVERIFY(server().waitForHits("POST", LeavePath, 2));
        QTRY_VERIFY(UiTestHooks::isPopupVisible());
        const UiTestHooks::Popup alert = UiTestHooks::visiblePopups().last();
        QCOMPARE(alert.title, QString("提示"));
        QCOMPARE(alert.message, QString("请假成功"));
        QCOMPARE(alert.buttonTitles, QStringList{"知道了"});
        // The form stays on top while the success alert is showing, and only closes once its
        // button is tapped.
        QCOMPARE(m_navigation->topViewController(), form);
        QVERIFY(UiTestHooks::tapPopupButton(QStringLiteral("知道了")));
        QTRY_VERIFY(m_navigation->topViewController() != form);
    }

    // After noon the morning goes; a custom day picked in the date sheet sends that day from
    // midnight to midnight, as whole seconds, and every leave screen reads it as one day.
    void sendsCustomDay() {
        // The pinned time is after noon, and its 45 seconds must not leak into the sent times.
        Clock::pin(at(2026, 12, 14, 15, 20, 45));
        // A single reply for every post to the route.
        server().setReply("POST", LeavePath, FixtureServer::envelope(0));
        SPWLeaveViewController* form = open();
        // After noon the morning button is hidden and the afternoon is the chosen, disabled, part.
        QVERIFY(form->halfDayButton()->isHidden());
        QVERIFY(!form->pmHalfDayButton()->isEnabled());
        // The afternoon button sits 12 past the whole-day button, taking the morning's place.
        QCOMPARE(form->pmHalfDayButton()->geometry().left(),
                 form->totalDayButton()->geometry().right() + 1 + 12);
        // Tomorrow brings the morning back and moves the afternoon out to 112. The afternoon stays
        // chosen.
        QVERIFY(Finger::tap(form->tomorrowButton()));
        QVERIFY(!form->halfDayButton()->isHidden());
        QCOMPARE(form->pmHalfDayButton()->geometry().left(),
                 form->totalDayButton()->geometry().right() + 1 + 112);
        QVERIFY(!form->pmHalfDayButton()->isEnabled());

        // The start-date sheet opens on today, and today is also its earliest date.
        QVERIFY(Finger::tap(form->startDateButton()));
        DatePickerSheet* picker = DatePickerSheet::newest();
        QVERIFY(picker);
        QCOMPARE(picker->sheet()->title(), QString("选择一个日期"));
        QCOMPARE(picker->date(), QDate(2026, 12, 14));
        QCOMPARE(picker->minimumDate(), QDate(2026, 12, 14));
        // Setting a date before the minimum is clamped back to the 14th.
        picker->setDate(QDate(2026, 12, 1));
        QCOMPARE(picker->date(), QDate(2026, 12, 14));
        // Picking the 16th sets the end to the 17th, the following midnight.
        QVERIFY(DatePickerSheet::pickDate(QDate(2026, 12, 16)));
        QCOMPARE(form->startDateButton()->title(), QString("12月16日"));
        QCOMPARE(form->endDateButton()->title(), QString("12月17日"));
        QVERIFY(form->isCustomDate());
        QCOMPARE(ViewGeometry::backgroundColor(form->startDateButton()), QColor(77, 201, 227));
        QCOMPARE(form->startDateButton()->titleColor(), QColor(255, 255, 255));
        // Once a custom day is chosen, no day or part stays chosen, so all four buttons are
        // enabled.
        for (Button* button : {form->todayButton(), form->tomorrowButton(), form->totalDayButton(),
                               form->pmHalfDayButton()})
            QVERIFY(button->isEnabled());

        // The end sheet cannot go earlier than the day after the custom start.
        QVERIFY(Finger::tap(form->endDateButton()));
        QVERIFY(DatePickerSheet::newest());
        QCOMPARE(DatePickerSheet::newest()->minimumDate(), QDate(2026, 12, 17));
        // Cancelling the end sheet keeps the end at the 17th.
        QVERIFY(PickerSheet::cancelNewest());
        // Choosing a personal leave hides the fever buttons.
        QVERIFY(Finger::tap(form->errandLeaveButton()));
        QVERIFY(form->isFeverButton()->isHidden());
        QVERIFY(typeReason(form, QStringLiteral("回老家")));
        QVERIFY(Finger::tap(form->commitButton()));
        QVERIFY(server().waitForHits("POST", LeavePath, 1));
        // Code 0 brings up the success alert.
        QTRY_VERIFY(UiTestHooks::isPopupVisible());

        const RecordedRequest sent = server().requests().last();
        // The 16th midnight to the 17th midnight, whole seconds despite the pinned 15:20:45.
        QCOMPARE(sent.form.value("startTime"), seconds(at(2026, 12, 16)));
        QCOMPARE(sent.form.value("endTime"), seconds(at(2026, 12, 17)));
        QCOMPARE(sent.form.value("type"), QString("0"));
        // "1" because fever was never chosen.
        QCOMPARE(sent.form.value("isFever"), QString("1"));
        // Rebuilds a leave from the values just sent, to check that the leave screens read this
        // period as one day.
        const auto leave =
            JsonModel::model<SPWLeaveInfo>(QJsonObject{{"startTime", sent.form.value("startTime")},
                                                       {"endTime", sent.form.value("endTime")},
                                                       {"type", "0"}});
        QVERIFY(leave);
        QCOMPARE(SPWLeavePresentation::length(*leave), QString("1天"));
    }
};

// Generates main() to run every private slot of this class as a test.
QTEST_MAIN(LeaveFormTest)
#include "tst_leaveform.moc"
