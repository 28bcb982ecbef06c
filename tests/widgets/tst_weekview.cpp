/*
 * Tests SPWWeekView, a strip of seven day buttons running Monday to Sunday, with arrow buttons
 * that step a whole week. The clock is pinned to a moment in the Shanghai time zone, and the strip
 * is expected to select today, disable only the selected button and title each button
 * "dd\nweekday". Taps move the selection or the week and report the new index and date through the
 * single registered callback, while setSelectAtIndex changes the selection silently. The layout is
 * checked against the pinned screen width.
 */
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "support/Finger.h"
#include "widgets/SPWWeekView.h"

#include <QTest>

namespace {
// One zone shared by the date helper and the pinned clock, so the weekday arithmetic agrees.
const QTimeZone Shanghai("Asia/Shanghai");

// Defaults to 09:30:15 so the checks show that dates keep the time of day rather than snapping to
// midnight.
QDateTime at(int year, int month, int day, int hour = 9, int minute = 30, int second = 15) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Shanghai);
}

struct Report {
    qint64 index;
    QDateTime date;
};

// The visible title of each button, Monday first.
QStringList titles(const SPWWeekView& strip) {
    QStringList result;
    for (Button* button : strip.weekButtons())
        result.append(button->title());
    return result;
}

// The tests expect exactly one entry here: the selected day.
QList<int> disabledIndexes(const SPWWeekView& strip) {
    QList<int> result;
    for (int i = 0; i < strip.weekButtons().size(); ++i) {
        if (!strip.weekButtons().at(i)->isEnabled())
            result.append(i);
    }
    return result;
}

// A strip as a screen holds it, on the window, ready for taps.
const QRectF StripFrame(0, 0, 375, 50);
} // namespace

class WeekViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The clock's zone is set once for the run; cleanupTestCase restores the clock.
    void initTestCase() { Clock::setTimeZone(Shanghai); }
    void cleanupTestCase() {
        Clock::reset();
        Application::shared()->reset();
    }
    // The layout rows override the screen size, so it is reset after each test.
    void cleanup() { ScreenMetrics::reset(); }

    void buildsTodaysWeek_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("firstTitle");
        // Per these rows, the index counts days from Monday, and the first title is always the
        // week's Monday.
        QTest::newRow("monday") << at(2026, 12, 14) << 0 << "14\n一";
        QTest::newRow("wednesday") << at(2026, 12, 16) << 2 << "14\n一";
        QTest::newRow("sunday") << at(2026, 12, 20) << 6 << "14\n一";
        QTest::newRow("sunday just after midnight") << at(2026, 12, 20, 0, 0, 1) << 6 << "14\n一";
        QTest::newRow("monday just before midnight")
            << at(2026, 12, 14, 23, 59, 59) << 0 << "14\n一";
        // 3 Jan 2027 is a Sunday, so its week starts on Monday 28 Dec 2026.
        QTest::newRow("week across new year") << at(2027, 1, 3) << 6 << "28\n一";
    }
    void buildsTodaysWeek() {
        QFETCH(QDateTime, now);
        QFETCH(int, index);
        QFETCH(QString, firstTitle);
        Clock::pin(now);
        SPWWeekView strip(QRectF(0, 0, 375, 50));
        QCOMPARE(strip.selectedIndex(), index);
        // For example, Wednesday 16 Dec at index 2 gives a start of Monday 14 Dec at the same
        // 09:30:15.
        QCOMPARE(strip.startDate(), now.addSecs(-index * SPWWeekView::DaySeconds));
        // Today at the building moment, to the second.
        QCOMPARE(strip.currentDate(), now);
        QCOMPARE(strip.weekButtons().size(), 7);
        QCOMPARE(strip.weekButtons().first()->title(), firstTitle);
        QCOMPARE(disabledIndexes(strip), QList<int>{index});
    }

    void titlesRunMondayToSunday() {
        Clock::pin(at(2026, 12, 30));
        SPWWeekView strip;
        // The week crosses the month end: Wednesday 30 Dec gives days 28 through 03, with zero
        // padding.
        QCOMPARE(titles(strip), (QStringList{"28\n一", "29\n二", "30\n三", "31\n四", "01\n五",
                                             "02\n六", "03\n日"}));
        // The selected day shows the same text in the disabled state.
        QCOMPARE(strip.weekButtons().at(2)->title(Button::State::Disabled), "30\n三");
    }

    void titleOfMondayTheFifth() {
        QCOMPARE(SPWWeekView::titleFromDate(at(2026, 10, 5)), QStringLiteral("05\n一"));
    }

    void weekString_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 sunday") << 1 << "日";
        QTest::newRow("2 monday") << 2 << "一";
        QTest::newRow("4 wednesday") << 4 << "三";
        QTest::newRow("7 saturday") << 7 << "六";
        // Numbers outside 1..7 give an empty string; 1 is Sunday and 2 is Monday.
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("8") << 8 << QString();
    }
    void weekString() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(SPWWeekView::weekString(number), text);
    }

    void arrowsMoveWholeWeeks_data() {
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("taps");
        QTest::addColumn<QString>("firstTitle");
        QTest::newRow("left once") << true << 1 << "07\n一";
        QTest::newRow("left three times") << true << 3 << "23\n一";
        QTest::newRow("right once") << false << 1 << "21\n一";
        QTest::newRow("right into next year") << false << 3 << "04\n一";
    }
    void arrowsMoveWholeWeeks() {
        QFETCH(bool, left);
        QFETCH(int, taps);
        QFETCH(QString, firstTitle);
        // Each arrow tap keeps the index at 2 and moves the date by a week; for example, three
        // left taps give a Monday of 14 − 21 = 23 Nov, and three right taps give 4 Jan 2027.
        const QDateTime now = at(2026, 12, 16);
        Clock::pin(now);
        SPWWeekView strip(StripFrame);
        QVERIFY(Finger::place(&strip));
        QList<Report> reports;
        // Registered after construction, so building the strip reports nothing, and the report
        // count equals the tap count.
        strip.indexChanged([&reports](qint64 i, const QDateTime& d) { reports.append({i, d}); });
        for (int t = 0; t < taps; ++t)
            QVERIFY(Finger::tap(left ? strip.leftButton() : strip.rightButton()));

        const qint64 step = (left ? -1 : 1) * SPWWeekView::WeekSeconds;
        QCOMPARE(reports.size(), taps);
        for (int t = 0; t < taps; ++t) {
            QCOMPARE(reports.at(t).index, 2);
            // The t-th report carries the date after t+1 steps, so the dates accumulate and are
            // not all the same.
            QCOMPARE(reports.at(t).date, now.addSecs((t + 1) * step));
        }
        QCOMPARE(strip.selectedIndex(), 2);
        QCOMPARE(disabledIndexes(strip), QList<int>{2});
        QCOMPARE(strip.weekButtons().first()->title(), firstTitle);
        QCOMPARE(strip.weekButtons().first()->title(Button::State::Disabled), firstTitle);
        QCOMPARE(strip.currentDate(), now.addSecs(taps * step));
    }

    // One week back and one forward lands exactly on the pinned moment again.
    void arrowsThereAndBackReturnToToday() {
        const QDateTime now = at(2026, 12, 16);
        Clock::pin(now);
        SPWWeekView strip(StripFrame);
        QVERIFY(Finger::place(&strip));
        QVERIFY(Finger::tap(strip.leftButton()));
        QVERIFY(Finger::tap(strip.rightButton()));
        QCOMPARE(strip.currentDate(), now);
        QCOMPARE(strip.weekButtons().first()->title(), "14\n一");
    }

    void dayTapSelectsAndReports() {
        const QDateTime now = at(2026, 12, 16);
        Clock::pin(now);
        SPWWeekView strip(StripFrame);
        QVERIFY(Finger::place(&strip));
        QList<Report> reports;
        strip.indexChanged([&reports](qint64 i, const QDateTime& d) { reports.append({i, d}); });
        QVERIFY(Finger::tap(strip.weekButtons().at(5)));
        QCOMPARE(strip.selectedIndex(), 5);
        QCOMPARE(disabledIndexes(strip), QList<int>{5});
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports.first().index, 5);
        // Moving from index 2 to 5 shifts the date by 5 − 2 = 3 days.
        QCOMPARE(reports.first().date, now.addSecs(3 * SPWWeekView::DaySeconds));

        // The selected day is disabled, so another tap on it does nothing.
        QVERIFY(Finger::tap(strip.weekButtons().at(5)));
        QCOMPARE(reports.size(), 1);
    }

    // Only the latest callback is kept; the first never fires.
    void laterCallbackReplacesEarlierOne() {
        Clock::pin(at(2026, 12, 16));
        SPWWeekView strip(StripFrame);
        QVERIFY(Finger::place(&strip));
        int first = 0;
        int second = 0;
        strip.indexChanged([&first](qint64, const QDateTime&) { ++first; });
        strip.indexChanged([&second](qint64, const QDateTime&) { ++second; });
        QVERIFY(Finger::tap(strip.weekButtons().at(0)));
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    void withoutCallbackTapsChangeOnlyTheStrip() {
        const QDateTime now = at(2026, 12, 16);
        Clock::pin(now);
        SPWWeekView strip(StripFrame);
        QVERIFY(Finger::place(&strip));
        QVERIFY(Finger::tap(strip.weekButtons().at(0)));
        QVERIFY(Finger::tap(strip.rightButton()));
        QCOMPARE(strip.selectedIndex(), 0);
        // Tapping Monday is 2 days back, and the arrow adds 7, for +5 days overall.
        QCOMPARE(strip.currentDate(), now.addSecs(5 * SPWWeekView::DaySeconds));
    }

    void setSelectAtIndex_data() {
        QTest::addColumn<qint64>("index");
        QTest::addColumn<int>("selected");
        QTest::newRow("thursday") << qint64(3) << 3;
        QTest::newRow("monday") << qint64(0) << 0;
        QTest::newRow("sunday") << qint64(6) << 6;
        // Index 7, index -1 and the already-selected index all leave the selection at 2.
        QTest::newRow("seven ignored") << qint64(7) << 2;
        QTest::newRow("minus one ignored") << qint64(-1) << 2;
        QTest::newRow("current ignored") << qint64(2) << 2;
    }
    void setSelectAtIndex() {
        QFETCH(qint64, index);
        QFETCH(int, selected);
        const QDateTime now = at(2026, 12, 16);
        Clock::pin(now);
        SPWWeekView strip;
        int calls = 0;
        strip.indexChanged([&calls](qint64, const QDateTime&) { ++calls; });
        strip.setSelectAtIndex(index);
        // Unlike a tap, setSelectAtIndex never calls the callback, even when the selection
        // changes.
        QCOMPARE(calls, 0);
        QCOMPARE(strip.selectedIndex(), selected);
        QCOMPARE(disabledIndexes(strip), QList<int>{selected});
        // The date follows the selection, for example Thursday (3) gives now + 1 day.
        QCOMPARE(strip.currentDate(), now.addSecs((selected - 2) * SPWWeekView::DaySeconds));
    }

    void layoutFollowsScreenWidth_data() {
        QTest::addColumn<qreal>("screenWidth");
        QTest::newRow("375") << qreal(375);
        QTest::newRow("320") << qreal(320);
        QTest::newRow("414") << qreal(414);
    }
    void layoutFollowsScreenWidth() {
        QFETCH(qreal, screenWidth);
        // The screen size is set to match the strip's width; cleanup resets it.
        ScreenMetrics::setSize(QSizeF(screenWidth, 667));
        Clock::pin(at(2026, 12, 16));
        SPWWeekView strip(QRectF(0, 0, screenWidth, 50));
        QCOMPARE(ViewGeometry::frame(strip.leftButton()), QRectF(0, 0, 20, 50));
        QCOMPARE(ViewGeometry::frame(strip.rightButton()), QRectF(screenWidth - 20, 0, 20, 50));
        QCOMPARE(ViewGeometry::frame(strip.scrollView()), QRectF(20, 0, screenWidth - 40, 50));
        // The arrows take 20 px at each end and the seven days split the rest evenly, for example
        // (375 − 40) / 7 ≈ 47.86; day frames are relative to the scroll view.
        const qreal w = (screenWidth - 40) / 7;
        for (int i = 0; i < 7; ++i)
            QCOMPARE(ViewGeometry::frame(strip.weekButtons().at(i)), QRectF(i * w, 0, w, 50));
    }
};

QTEST_MAIN(WeekViewTest)
#include "tst_weekview.moc"
