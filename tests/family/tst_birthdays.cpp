// The class birthday list: which children it shows, in which order, and how it loads.

#include "family/SPWBirthdayListCell.h"
#include "family/SPWBirthedayViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/ScreenCheck.h"
#include "support/ScreenTestFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
// Birthdays are built as local times in this zone, so each child's calendar date is fixed no
// matter what zone the machine is in.
const QTimeZone Shanghai("Asia/Shanghai");

// Returns epoch seconds for the given local date and hour in Shanghai. The default hour is 8; one
// row passes 23 to check that a late-evening birth still counts on its own date.
qint64 born(int year, int month, int day, int hour = 8) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Shanghai).toSecsSinceEpoch();
}

// The name doubles as the child id. The birthday key is left out only when passed Undefined, so
// rows can tell a missing key apart from a null value or an empty string.
QJsonObject child(const QString& name, const QJsonValue& birthday) {
    QJsonObject object{{"childId", name}, {"childName", name}, {"headIcon", ""}};
    if (!birthday.isUndefined())
        object.insert("birthday", birthday);
    return object;
}

// Keeps the list order, so the comparisons check both which children birthdayList keeps and the
// order it returns them in.
QStringList namesOf(const QJsonArray& children) {
    QStringList names;
    for (const QJsonValue& value : children)
        names.append(value.toObject().value("childName").toString());
    return names;
}

// Signs in uid "12" with identity "1" and the given class id, which may be empty. The failure test
// relies on that to reach the no-class-id case.
void logInTeacher(const OptionalString& classId) {
    auto user = std::make_shared<SPWUserInfo>();
    user->setUid(QStringLiteral("12"));
    user->setIdentity(QStringLiteral("1"));
    user->setClassID(classId);
    SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
    SPWSession::sharedInstance()->updateUserInfo(user);
}
} // namespace

class BirthdaysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenTestFixture> m_fixture;

    // The screen is pushed without animation on top of a plain root controller, so it is the top
    // of a two-deep stack.
    SPWBirthedayViewController* show() {
        auto* screen = new SPWBirthedayViewController;
        auto* navigation = new NavigationController(new ViewController);
        Application::shared()->setRootViewController(navigation);
        navigation->pushViewController(screen, false);
        return screen;
    }

private Q_SLOTS:
    // A new fixture for each test, dropped in cleanup, so no scripted replies or recorded requests
    // carry over from one test to the next.
    void init() { m_fixture = ScreenTestFixture::withDelegate(); }
    void cleanup() { m_fixture.reset(); }

    // The window is today through 15 days ahead, and the birth year plays no part. In the first
    // row "now" is 14 Dec. The 29 Dec birthday is day 15 and is kept; 30 Dec is day 16 and is
    // dropped; 13 Dec has passed and is dropped. The 21 Dec birthday at 23:00 is kept. Results
    // come out by upcoming date (14, 21, 29 Dec), not in input order.
    void window_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QJsonArray>("children");
        QTest::addColumn<QStringList>("shown");
        const QDateTime pinned = TestEnvironment::pinnedNow(); // Monday 2026-12-14, 09:30
        QTest::newRow("today to 15 days ahead, earliest first")
            << pinned
            << QJsonArray{child("十五天后", born(2021, 12, 29)), child("今天", born(2022, 12, 14)),
                          child("十六天后", born(2021, 12, 30)), child("昨天", born(2021, 12, 13)),
                          child("下周", born(2020, 12, 21, 23))}
            << QStringList{"今天", "下周", "十五天后"};
        // 甲 on 16 Dec comes first. 乙 and 丙 share 20 Dec and keep their input order, so the
        // ordering must be stable.
        QTest::newRow("same birthday keeps the class order")
            << pinned
            << QJsonArray{child("乙", born(2021, 12, 20)), child("甲", born(2022, 12, 16)),
                          child("丙", born(2020, 12, 20))}
            << QStringList{"甲", "乙", "丙"};
        // Seconds sent as a string are accepted. A missing key, an empty string and a JSON null
        // each drop the child.
        QTest::newRow("seconds as text, missing and empty birthdays")
            << pinned
            << QJsonArray{child("文本", QString::number(born(2021, 12, 15))),
                          child("没有生日", QJsonValue(QJsonValue::Undefined)), child("空文本", ""),
                          child("空值", QJsonValue())}
            << QStringList{"文本"};
        // From 25 Dec, 2 Jan is only 8 days ahead but is still dropped, while 31 Dec (6 days) is
        // kept. The window never crosses into the next year.
        QTest::newRow("the window does not wrap the year end")
            << QDateTime(QDate(2026, 12, 25), QTime(9, 30), Shanghai)
            << QJsonArray{child("一月二日", born(2021, 1, 2)),
                          child("十二月三十一日", born(2021, 12, 31))}
            << QStringList{"十二月三十一日"};
        // 2027 is not a leap year, so 29 Feb counts as 28 Feb, which is day 15 from 13 Feb and is
        // kept. 1 Mar is day 16 and is dropped.
        QTest::newRow("29 February is the 28th in a common year")
            << QDateTime(QDate(2027, 2, 13), QTime(9, 30), Shanghai)
            << QJsonArray{child("闰日", born(2024, 2, 29)), child("三月一日", born(2021, 3, 1))}
            << QStringList{"闰日"};
        // In 2028, starting from 14 Feb: 28 Feb is day 14 and 29 Feb is day 15, so both are kept
        // in that order. 1 Mar is day 16 and is dropped.
        QTest::newRow("29 February is itself in a leap year")
            << QDateTime(QDate(2028, 2, 14), QTime(9, 30), Shanghai)
            << QJsonArray{child("三月一日", born(2021, 3, 1)), child("闰日", born(2024, 2, 29)),
                          child("二月二十八日", born(2021, 2, 28))}
            << QStringList{"二月二十八日", "闰日"};
    }
    void window() {
        QFETCH(QDateTime, now);
        QFETCH(QJsonArray, children);
        QFETCH(QStringList, shown);
        // birthdayList is called statically against the pinned clock, so no screen or server is
        // involved.
        Clock::pin(now);
        QCOMPARE(namesOf(SPWBirthedayViewController::birthdayList(children)), shown);
    }

    // Of three children, the 3 March birthday falls outside the window the expected rows assume.
    // The child whose seconds arrive as text is listed first, on 14 Dec.
    void listsTheClassesBirthdays() {
        logInTeacher(QStringLiteral("4"));
        m_fixture->server().setReply(
            "GET", "/api/class/getChildrenList",
            FixtureServer::envelope(
                0,
                QJsonArray{child("王梓涵", born(2021, 12, 28)), child("张子轩", born(2022, 3, 3)),
                           child("李沐阳", QString::number(born(2021, 12, 14)))}));
        SPWBirthedayViewController* screen = show();
        // The request must reach the server before the row count can settle. Rows appear only
        // after the asynchronous reply, hence the QTRY below.
        QVERIFY(m_fixture->server().waitForHits("GET", "/api/class/getChildrenList", 1));
        QTRY_COMPARE(screen->tableView()->numberOfRows(0), 2);
        // The query carries the logged-in uid and class id, not values built into the screen.
        const RecordedRequest sent = m_fixture->server().requests().last();
        QCOMPARE(sent.query.value("uid"), QString("12"));
        QCOMPARE(sent.query.value("classId"), QString("4"));
        QStringList rows;
        for (int i = 0; i < 2; ++i) {
            auto* cell = qobject_cast<SPWBirthdayListCell*>(
                screen->tableView()->cellForRow(IndexPath{0, i}));
            QVERIFY(cell);
            // The know button shows on every listed row.
            QVERIFY(!cell->knowButton()->isHidden());
            // The time label shows the birthday as month.day.
            rows.append(cell->nameLabel()->text() + " " + cell->timeLabel()->text());
        }
        QCOMPARE(rows, (QStringList{"李沐阳 12.14", "王梓涵 12.28"}));
        // The overlay must be gone before the capture, so it does not appear in the screenshot.
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(Application::shared()->window()));
        QVERIFY(ScreenCheck::capture("birthdays"));
        QCOMPARE(ScreenCheck::unreadableTexts(Application::shared()->window()), QStringList());
    }

    // A class "0" (no class) is asked for like any other, and the server's answer is told; a
    // missing class id is refused before sending, in a text that names nothing in its place.
    void failuresLeaveTheListEmpty_data() {
        // For each case: the user's class id, the state code the server answers with, whether a
        // request goes out at all, and the single toast expected.
        QTest::addColumn<OptionalString>("classId");
        QTest::addColumn<int>("stateCode");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("toast");
        QTest::newRow("server error") << OptionalString("4") << 1012 << true << "班级不存在";
        QTest::newRow("no class") << OptionalString("0") << 1008 << true << "请先关联一个班级";
        // Nothing is sent here, so the state code is never read. The toast reports the empty class
        // id followed by the uid.
        QTest::newRow("no class id") << OptionalString() << 0 << false << "classID wrong:,uid:12";
    }
    void failuresLeaveTheListEmpty() {
        QFETCH(OptionalString, classId);
        QFETCH(int, stateCode);
        QFETCH(bool, sent);
        QFETCH(QString, toast);
        logInTeacher(classId);
        m_fixture->server().setReply("GET", "/api/class/getChildrenList",
                                     FixtureServer::envelope(stateCode));
        SPWBirthedayViewController* screen = show();
        // Exactly one toast is expected.
        QTRY_COMPARE(ProgressOverlay::recentToasts(), QStringList{toast});
        QCOMPARE(screen->tableView()->numberOfRows(0), 0);
        // The missing-id case must never reach the server.
        QCOMPARE(m_fixture->server().hits("GET", "/api/class/getChildrenList"), sent ? 1 : 0);
        // The loop body runs only for a recorded request, and requests exist only when a class id
        // was set, so *classId is never read on an empty optional.
        for (const RecordedRequest& request : m_fixture->server().requests()) {
            if (request.path == "/api/class/getChildrenList")
                QCOMPARE(request.query.value("classId"), *classId);
        }
        QTRY_VERIFY(!ProgressOverlay::isProgressVisible(Application::shared()->window()));
    }
};

QTEST_MAIN(BirthdaysTest)
#include "tst_birthdays.moc"
