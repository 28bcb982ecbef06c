/*
 * Tests the three bottom picker panels, which choose a date, a month or a time-filter month, and
 * the reports they send to their delegate. The clock is pinned in the Shanghai zone, so the wheel
 * rows, defaults and reported seconds depend only on each test's pinned date. Animations run at
 * duration factor 0, so positions can be checked straight after show and close. Reports collects
 * every delegate call as a line, and spin turns the wheels the way a user does, so each test
 * compares the lines after tapping the buttons. Owners are expected to open a panel with
 * ShowPickerView after placing it on a window, as open does.
 */
#include "platform/foundation/Clock.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewGeometry.h"
#include "support/Finger.h"
#include "widgets/SPWChooseDateView.h"
#include "widgets/SPWChooseMonthView.h"
#include "widgets/SPWChooseTimeFilterView.h"

#include <QTest>

namespace {
// Used both for the pinned clock and for the dates at() builds, so reported midnights are Shanghai
// midnights.
const QTimeZone Shanghai("Asia/Shanghai");
// The frame every panel is built with: a 375 × 667 portrait screen.
const QRectF Screen(0, 0, 375, 667);

// One receiver for every panel; each report becomes a line.
class Reports : public QObject,
                public SPWChooseDateViewDelegate,
                public SPWChooseMonthViewDelegate,
                public SPWChooseTimeFilterViewDelegate {
public:
    QStringList lines;
    // "关闭" of any of the three panels.
    void CloseDate() override { lines.append("close"); }
    // Reached from the date panel, whose report is the dotted date and the day number, such as
    // 2016.03.05 5.
    void RecordDate(const QString& date, const QString& day) override {
        lines.append(date + " " + day);
    }
    // Reached from the month panel, whose report is the month number and its seconds.
    void RecordMonth(int month, int time) override {
        lines.append(QStringLiteral("%1 %2").arg(month).arg(time));
    }
    // Reached from the time filter; the seconds are cut to a whole number so they compare as text.
    void RecordDate(double seconds) override { lines.append(QString::number(qint64(seconds))); }
    void ShowAllRecord() override { lines.append("all"); }
};

// Spins the wheels as the user does. "2014" picks that year, "m12" month 12, "d31" day 31.
void spin(PickerView* picker, const QStringList& moves) {
    for (const QString& move : moves) {
        int component = 0;
        QString title = move;
        if (move.startsWith('m')) {
            component = 1;
            // Months and days go through rowText so their padding, as in 02, matches the wheel
            // titles; years are compared as given.
            title = SPWPickerPanel::rowText(move.mid(1).toInt());
        } else if (move.startsWith('d')) {
            component = 2;
            title = SPWPickerPanel::rowText(move.mid(1).toInt());
        }
        int row = -1;
        for (int r = 0; r < picker->numberOfRows(component); ++r) {
            // The loop does not stop at a match, so if two rows had the same title the last one
            // would be picked.
            if (picker->titleForRow(r, component) == title)
                row = r;
        }
        // In a void helper a failed check returns from spin only; the test is already marked
        // failed.
        QVERIFY2(row >= 0, qPrintable("no row " + move));
        QVERIFY(picker->pickRow(row, component));
    }
}

// Lists every title of one wheel from top to bottom.
QStringList titles(PickerView* picker, int component) {
    QStringList result;
    for (int r = 0; r < picker->numberOfRows(component); ++r)
        result.append(picker->titleForRow(r, component));
    return result;
}

QDateTime at(int year, int month, int day) {
    // 10:30 in Shanghai is 02:30 UTC, the same calendar day in both zones.
    return QDateTime(QDate(year, month, day), QTime(10, 30), Shanghai);
}

// Puts a panel on the window and slides it up, as its owner does before the user reaches it.
bool open(SPWPickerPanel& panel) {
    if (!Finger::place(&panel))
        return false;
    panel.ShowPickerView();
    // Reports whether the panel counts as open once ShowPickerView has run.
    return panel.isOpen();
}
} // namespace

class PickerPanelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Factor 0 lets tests read final positions and hidden states without waiting for
        // animations.
        Animation::setDurationFactor(0);
        Clock::setTimeZone(Shanghai);
    }
    void cleanupTestCase() {
        // Restores the real clock and the application state for whatever runs after this test
        // case.
        Clock::reset();
        Application::shared()->reset();
    }

    // On 2016-03-05 the current year offers only months 1 to 3, and March only days 1 to 5. Later
    // moves clamp earlier choices: after 2015-01-31, moving to February gives the 28th, and going
    // back to 2016 from December 2015 returns to March the 5th.
    void dateReports_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("monthRows");
        QTest::addColumn<int>("dayRows");
        QTest::newRow("today at once")
            << at(2016, 3, 5) << QStringList() << "2016.03.05 5" << 3 << 5;
        QTest::newRow("last day of an earlier year")
            << at(2016, 3, 5) << QStringList{"2015", "m12", "d31"} << "2015.12.31 31" << 12 << 31;
        QTest::newRow("leap February 2012")
            << at(2016, 3, 5) << QStringList{"2012", "m2", "d29"} << "2012.02.29 29" << 12 << 29;
        QTest::newRow("leap February 2016, current year")
            << at(2016, 3, 5) << QStringList{"m2", "d29"} << "2016.02.29 29" << 3 << 29;
        QTest::newRow("the 31st follows a shorter month")
            << at(2016, 3, 5) << QStringList{"2015", "m1", "d31", "m2"} << "2015.02.28 28" << 12
            << 28;
        QTest::newRow("December follows the year back to this month and today")
            << at(2016, 3, 5) << QStringList{"2015", "m12", "d20", "2016"} << "2016.03.05 5" << 3
            << 5;
        QTest::newRow("January 31st follows the month to today")
            << at(2016, 3, 5) << QStringList{"m1", "d31", "m3"} << "2016.03.05 5" << 3 << 5;
        QTest::newRow("an earlier year brings back all months")
            << at(2016, 3, 5) << QStringList{"2014"} << "2014.03.05 5" << 12 << 31;
        QTest::newRow("first day offered")
            << at(2016, 3, 5) << QStringList{"2010", "m1", "d1"} << "2010.01.01 1" << 12 << 31;
        QTest::newRow("new year's day")
            << at(2017, 1, 1) << QStringList() << "2017.01.01 1" << 1 << 1;
    }
    void dateReports() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, moves);
        QFETCH(QString, report);
        QFETCH(int, monthRows);
        QFETCH(int, dayRows);
        Clock::pin(now);
        Reports reports;
        SPWChooseDateView panel(Screen);
        // The date panel's delegate setter is named setPropDel, unlike the other two panels.
        panel.setPropDel(&reports);
        QVERIFY(panel.isHidden());
        QVERIFY(open(panel));
        spin(panel.pickerView(), moves);
        QCOMPARE(panel.pickerView()->numberOfRows(1), monthRows);
        QCOMPARE(panel.pickerView()->numberOfRows(2), dayRows);
        // The wheels rest on what is stored.
        QCOMPARE(panel.pickerView()->selectedRow(1), panel.monthInt() - 1);
        QCOMPARE(panel.pickerView()->selectedRow(2), panel.dayInt() - 1);
        QVERIFY(Finger::tap(panel.confirmButton()));
        QCOMPARE(reports.lines, QStringList{report});
        QVERIFY(panel.isOpen()); // the owner closes it
    }

    void dateRowsAndTimeInterval() {
        Clock::pin(at(2016, 3, 5));
        SPWChooseDateView panel(Screen);
        PickerView* picker = panel.pickerView();
        QCOMPARE(titles(picker, 0).first(), QString("2010"));
        QCOMPARE(titles(picker, 0).last(), QString("2016"));
        // In the pinned year only the months so far are offered, and the day wheel ends at the
        // 5th.
        QCOMPARE(titles(picker, 1), QStringList({"01", "02", "03"}));
        QCOMPARE(titles(picker, 2).last(), QString("05"));
        spin(picker, {"2015", "m2"});
        // Moving to 2015 offers all twelve months; February 2015 has 28 days, and the day stays on
        // the 5th.
        QCOMPARE(picker->numberOfRows(2), 28);
        QCOMPARE(titles(picker, 1).last(), QString("12"));
        // 2015-02-05 00:00 in Shanghai.
        QCOMPARE(panel.GetBirthdayTimeInterval(), 1423065600.0);
        QCOMPARE(panel.birthdayText(), QString("2015.02.05"));
    }

    void monthReports_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("monthRows");
        // A full year's month titles, for years with every month ended.
        const QStringList all12{"01", "02", "03", "04", "05", "06",
                                "07", "08", "09", "10", "11", "12"};
        // In March the default is February, the last month that has ended, and only January and
        // February are offered. 1454256000 is 2016-02-01 00:00 in Shanghai.
        QTest::newRow("previous month at once")
            << at(2016, 3, 5) << QStringList() << "2 1454256000" << QStringList{"01", "02"};
        QTest::newRow("the month stays when the year moves")
            << at(2016, 3, 5) << QStringList{"2014"} << "2 1391184000" << all12;
        QTest::newRow("December follows the year back to the last ended month")
            << at(2016, 3, 5) << QStringList{"2015", "m12", "2016"} << "2 1454256000"
            << QStringList{"01", "02"};
        // On 2016-01-20 no month of 2016 has ended, so the default is December 2015; 1448899200 is
        // 2015-12-01 00:00 in Shanghai.
        QTest::newRow("January starts on December of the year before")
            << at(2016, 1, 20) << QStringList() << "12 1448899200" << all12;
        QTest::newRow("January: moving within the year before")
            << at(2016, 1, 20) << QStringList{"2014", "m2"} << "2 1391184000" << all12;
    }
    void monthReports() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, moves);
        QFETCH(QString, report);
        QFETCH(QStringList, monthRows);
        Clock::pin(now);
        Reports reports;
        SPWChooseMonthView panel(Screen);
        panel.setPropDelegate(&reports);
        QVERIFY(open(panel));
        spin(panel.pickerView(), moves);
        QCOMPARE(titles(panel.pickerView(), 1), monthRows);
        // The month wheel must rest on the stored month after every move.
        QCOMPARE(panel.pickerView()->selectedRow(1), panel.monthInt() - 1);
        QVERIFY(Finger::tap(panel.confirmButton()));
        QCOMPARE(reports.lines, QStringList{report});
    }

    // The year wheel ends with the last year that has an ended month: 2016 in March, but 2015 in
    // January.
    void monthYearsEndWithTheLastEndedMonth_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("lastYear");
        QTest::newRow("March") << at(2016, 3, 5) << "2016";
        QTest::newRow("January: the current year has no ended month") << at(2016, 1, 1) << "2015";
    }
    void monthYearsEndWithTheLastEndedMonth() {
        QFETCH(QDateTime, now);
        QFETCH(QString, lastYear);
        Clock::pin(now);
        SPWChooseMonthView panel(Screen);
        QCOMPARE(titles(panel.pickerView(), 0).first(), QString("2010"));
        QCOMPARE(titles(panel.pickerView(), 0).last(), lastYear);
        // The default year is the last row of the year wheel.
        QCOMPARE(panel.pickerView()->selectedRow(0), panel.pickerView()->numberOfRows(0) - 1);
    }

    // Unlike the month panel, the time filter offers the current month too, and reports only
    // seconds: 1456761600 is 2016-03-01 00:00 in Shanghai, and 1451577600 is 2016-01-01.
    void timeFilterReports_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("monthRows");
        QTest::newRow("current month at once")
            << at(2016, 3, 5) << QStringList() << "1456761600" << 3;
        QTest::newRow("the month stays when the year moves")
            << at(2016, 3, 5) << QStringList{"2014"} << "1393603200" << 12;
        QTest::newRow("December follows the year back to this month")
            << at(2016, 3, 5) << QStringList{"2015", "m12", "2016"} << "1456761600" << 3;
        QTest::newRow("January offers January")
            << at(2016, 1, 20) << QStringList() << "1451577600" << 1;
    }
    void timeFilterReports() {
        QFETCH(QDateTime, now);
        QFETCH(QStringList, moves);
        QFETCH(QString, report);
        QFETCH(int, monthRows);
        Clock::pin(now);
        Reports reports;
        SPWChooseTimeFilterView panel(Screen);
        panel.setPropDelegate(&reports);
        QVERIFY(open(panel));
        spin(panel.pickerView(), moves);
        QCOMPARE(panel.pickerView()->numberOfRows(1), monthRows);
        QVERIFY(Finger::tap(panel.confirmButton()));
        QCOMPARE(reports.lines, QStringList{report});
    }

    void timeFilterYearsReachBackThirtyYears() {
        Clock::pin(at(2016, 3, 5));
        SPWChooseTimeFilterView panel(Screen);
        const QStringList years = titles(panel.pickerView(), 0);
        // 2016 minus 30 is 1986, so 31 years with both ends included.
        QCOMPARE(years.size(), 31);
        QCOMPARE(years.first(), QString("1986"));
        QCOMPARE(years.last(), QString("2016"));
    }

    // Each button must send exactly one line, and only its own, so the order of taps fixes the
    // expected list.
    void eachButtonSendsOnlyItsReport() {
        Clock::pin(at(2016, 3, 5));
        Reports reports;
        SPWChooseTimeFilterView filter(Screen);
        filter.setPropDelegate(&reports);
        QVERIFY(open(filter));
        QVERIFY(Finger::tap(filter.showAllButton()));
        QVERIFY(Finger::tap(filter.closeButton()));
        SPWChooseDateView date(Screen);
        date.setPropDel(&reports);
        QVERIFY(open(date));
        QVERIFY(Finger::tap(date.closeButton()));
        SPWChooseMonthView month(Screen);
        month.setPropDelegate(&reports);
        QVERIFY(open(month));
        QVERIFY(Finger::tap(month.closeButton()));
        QCOMPARE(reports.lines, QStringList({"all", "close", "close", "close"}));

        // Without a receiver the buttons do nothing at all.
        SPWChooseDateView alone(Screen);
        QVERIFY(open(alone));
        QVERIFY(Finger::tap(alone.confirmButton()));
        QVERIFY(Finger::tap(alone.closeButton()));
        QCOMPARE(reports.lines.size(), 4);
    }

    void showSlidesUpAndTheOverlayTapCloses_data() {
        QTest::addColumn<int>("kind");
        // How far the white part rises: 230 for the date and month panels, 280 for the time
        // filter.
        QTest::addColumn<qreal>("panelHeight");
        QTest::newRow("date") << 0 << 230.0;
        QTest::newRow("month") << 1 << 230.0;
        QTest::newRow("time filter") << 2 << 280.0;
    }
    void showSlidesUpAndTheOverlayTapCloses() {
        QFETCH(int, kind);
        QFETCH(qreal, panelHeight);
        Clock::pin(at(2016, 3, 5));
        Reports reports;
        // The screen is declared before the unique_ptr, so the panel is destroyed first and leaves
        // the screen's children; the screen then has nothing left to delete twice.
        QWidget screen;
        screen.resize(375, 667);
        std::unique_ptr<SPWPickerPanel> panel;
        if (kind == 0) {
            auto* date = new SPWChooseDateView(Screen, &screen);
            date->setPropDel(&reports);
            panel.reset(date);
        } else if (kind == 1) {
            auto* month = new SPWChooseMonthView(Screen, &screen);
            month->setPropDelegate(&reports);
            panel.reset(month);
        } else {
            auto* filter = new SPWChooseTimeFilterView(Screen, &screen);
            filter->setPropDelegate(&reports);
            panel.reset(filter);
        }
        // Before showing, the white part sits just below the 667-high screen, out of sight.
        QCOMPARE(ViewGeometry::top(panel->backView()), 667.0);
        QVERIFY(SPWPickerPanel::visiblePanels().isEmpty());
        QVERIFY(Finger::place(&screen));

        panel->ShowPickerView();
        QVERIFY(!panel->isHidden());
        // For the date panel it rises to 667 − 230 = 437, so it spans 437 to 667.
        QCOMPARE(ViewGeometry::top(panel->backView()), 667.0 - panelHeight);
        QCOMPARE(SPWPickerPanel::visiblePanels(), QList<SPWPickerPanel*>{panel.get()});

        // A tap on the white panel is not a tap on the overlay.
        QVERIFY(Finger::tap(panel.get(), QPoint(187, 667 - 5)));
        QVERIFY(panel->isOpen());

        // y 100 is above the white part, on the overlay, so the tap closes the panel.
        QVERIFY(Finger::tap(panel.get(), QPoint(187, 100)));
        QCOMPARE(ViewGeometry::top(panel->backView()), 667.0);
        // The panel hides only once pending events have run, after the slide down.
        QCoreApplication::processEvents();
        QVERIFY(panel->isHidden());
        // Closing through the overlay sends no report, not even the close report.
        QVERIFY(reports.lines.isEmpty());
    }

    // A show that comes while a close is still pending must win, so the later hide must not apply.
    void showingAgainWhileClosingKeepsItOpen() {
        Clock::pin(at(2016, 3, 5));
        SPWChooseDateView panel(Screen);
        panel.ShowPickerView();
        panel.ClosePickerView();
        panel.ShowPickerView();
        QCoreApplication::processEvents();
        QVERIFY(!panel.isHidden());
        QVERIFY(panel.isOpen());
    }

    // A July 2014 choice made before closing must still be reported after the panel is shown
    // again.
    void choiceSurvivesClosing() {
        Clock::pin(at(2016, 3, 5));
        Reports reports;
        SPWChooseMonthView panel(Screen);
        panel.setPropDelegate(&reports);
        QVERIFY(open(panel));
        spin(panel.pickerView(), {"2014", "m7"});
        panel.ClosePickerView();
        QCoreApplication::processEvents();
        panel.ShowPickerView();
        QVERIFY(Finger::tap(panel.confirmButton()));
        QCOMPARE(reports.lines.size(), 1);
        QVERIFY(reports.lines.first().startsWith("7 "));
    }
};

QTEST_MAIN(PickerPanelsTest)
#include "tst_pickerpanels.moc"
