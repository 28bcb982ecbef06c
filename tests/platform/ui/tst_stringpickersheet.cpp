/*
 * Tests the string and date picker sheets. The checks cover keeping rows within range, reporting
 * on done and silence on cancel, where a sheet is placed, the gestures a user makes, and a handler
 * that opens another sheet. Showing a sheet returns at once, and the done handler runs at most
 * once. A closed sheet is deleted later, so tests flush DeferredDelete events before checking that
 * it is gone. Static helpers such as pickRow, cancelNewest and confirmNewest act on the newest
 * open sheet. cleanup dismisses both sheet kinds, resets the application and flushes deletions, so
 * no sheet outlives its test.
 */
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePickerSheet.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/StringPickerSheet.h"
#include "platform/ui/UiTestHooks.h"
#include "platform/ui/Window.h"

#include <QTest>

class StringPickerSheetTest : public QObject {
    Q_OBJECT

    static QPoint middleOfWheel(StringPickerSheet* sheet) {
        // The wheel ends 10 points above the bottom; its middle row is the third of five.
        const int wheelBottom = sheet->height() - 10;
        // The wheel is rowHeight times visibleRows tall, so its middle lies half that height above
        // the wheel's bottom, in the sheet's own coordinates.
        return QPoint(sheet->width() / 2, wheelBottom - StringPickerSheet::rowHeight *
                                                            StringPickerSheet::visibleRows / 2);
    }

private Q_SLOTS:
    void cleanup() {
        StringPickerSheet::dismissAll();
        PickerSheet::dismissAll();
        Application::shared()->reset();
        // Dismissed sheets are only scheduled for deletion, so flushing here removes them before
        // the next test begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void initialRowIsKeptWithinTheRows_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("selected");
        // An initial row below zero is clamped to the first row, and one past the end to the last
        // row. With no rows, no row is selected and the answer is -1.
        QTest::newRow("inside") << QStringList{"a", "b", "c"} << 1 << 1;
        QTest::newRow("below") << QStringList{"a", "b", "c"} << -3 << 0;
        QTest::newRow("above") << QStringList{"a", "b", "c"} << 7 << 2;
        QTest::newRow("no rows") << QStringList{} << 0 << -1;
    }
    void initialRowIsKeptWithinTheRows() {
        QFETCH(QStringList, rows);
        QFETCH(int, initial);
        QFETCH(int, selected);
        StringPickerSheet sheet("标题", rows, initial);
        QCOMPARE(sheet.initialRow(), selected);
        QCOMPARE(sheet.selectedRow(), selected);
        // Both the row count and -1 lie outside the rows. They are refused, and the selection
        // stays as it was, even when the sheet has no rows at all.
        QVERIFY(!sheet.selectRow(int(rows.size())));
        QVERIFY(!sheet.selectRow(-1));
        QCOMPARE(sheet.selectedRow(), selected);
    }

    void doneReportsTheRowAndCancelNothing() {
        QList<int> done;
        auto* sheet = new StringPickerSheet("选择一个身份", {"爸爸", "妈妈", "爷爷"}, 1);
        QPointer<StringPickerSheet> watch(sheet);
        sheet->setDoneHandler([&](int row) { done.append(row); });
        sheet->show();
        // show returns before any choice is made, so the handler cannot have run yet.
        QVERIFY(done.isEmpty()); // never waits for the choice
        QCOMPARE(StringPickerSheet::visibleSheets(), QList<StringPickerSheet*>{sheet});
        // With no origin widget, the sheet goes onto the application's window.
        QCOMPARE(sheet->parentWidget(), static_cast<QWidget*>(Application::shared()->window()));
        QVERIFY(sheet->done());
        QCOMPARE(done, QList<int>{1});
        QVERIFY(!sheet->isShowing());
        // The sheet has already closed, so a second done reports nothing and returns false.
        QVERIFY(!sheet->done()); // once only
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The QPointer goes null only once the deferred delete has run.
        QVERIFY(!watch);

        sheet = new StringPickerSheet("标题", {"a", "b"}, 0);
        sheet->setDoneHandler([&](int row) { done.append(row); });
        sheet->show();
        // Cancel closes the only sheet and returns true, and a second call finds nothing to
        // cancel. pickRow then has no sheet either, and done still holds only the first report.
        QVERIFY(StringPickerSheet::cancelNewest());
        QVERIFY(!StringPickerSheet::cancelNewest());
        QVERIFY(!StringPickerSheet::pickRow(0));
        QCOMPARE(done, QList<int>{1});
    }

    void noRowsReportNothing() {
        int calls = 0;
        auto* sheet = new StringPickerSheet("标题", {}, 0);
        sheet->setDoneHandler([&](int) { ++calls; });
        sheet->show();
        // With no rows, pickRow fails. done still closes the sheet but never calls the handler.
        QVERIFY(!StringPickerSheet::pickRow(0));
        QVERIFY(sheet->done());
        QCOMPARE(calls, 0);
    }

    void sheetCoversTheOriginsWindow() {
        QWidget window;
        window.resize(320, 568);
        window.show();
        auto* origin = new QWidget(&window);
        auto* sheet = new StringPickerSheet("标题", {"a"}, 0, origin);
        sheet->show();
        // An origin widget places the sheet on the origin's top-level window, not on the
        // application's window. The sheet then follows that window's size as it changes.
        QCOMPARE(sheet->parentWidget(), &window);
        QCOMPARE(sheet->geometry(), window.rect());
        window.resize(375, 667);
        QCOMPARE(sheet->geometry(), window.rect());
    }

    // The buttons, a tap on the dimmed area, the wheel and the keys, as a user works them.
    void gestures() {
        Window* window = Application::shared()->window();
        window->resize(375, 667);
        QList<int> done;
        const auto open = [&](int initial) {
            auto* sheet = new StringPickerSheet("标题", {"0", "1", "2", "3", "4", "5"}, initial);
            sheet->setDoneHandler([&](int row) { done.append(row); });
            sheet->show();
            return sheet;
        };

        StringPickerSheet* sheet = open(0);
        // The point (20, 20) lies in the dimmed area above the panel, and tapping it closes the
        // sheet. The empty done list checked after the cancel button covers this tap as well.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(20, 20)); // dimmed area
        QVERIFY(StringPickerSheet::visibleSheets().isEmpty());

        sheet = open(0);
        sheet->findChild<Button*>("pickerCancel")->click();
        QVERIFY(StringPickerSheet::visibleSheets().isEmpty());
        QVERIFY(done.isEmpty());

        sheet = open(2);
        const QPoint middle = middleOfWheel(sheet);
        // Forty points below the middle lands on the next row, so the selection moves from 2 to 3.
        QTest::mouseClick(sheet, Qt::LeftButton, {}, middle + QPoint(0, 40)); // the row below
        QCOMPARE(sheet->selectedRow(), 3);
        // A drag of two rows upwards, ending a little off a row, rests on a whole row.
        QTest::mousePress(sheet, Qt::LeftButton, {}, middle);
        QTest::mouseMove(sheet, middle - QPoint(0, 30));
        QTest::mouseMove(sheet, middle - QPoint(0, 85));
        QTest::mouseRelease(sheet, Qt::LeftButton, {}, middle - QPoint(0, 85));
        // The release sits 85 points above row 3's press, which is not a whole number of rows, yet
        // the selection settles on row 5, two rows up.
        QCOMPARE(sheet->selectedRow(), 5);
        // Down at the last row (5 of 0 to 5) leaves the selection where it is.
        QTest::keyClick(sheet, Qt::Key_Down); // already the last row
        QCOMPARE(sheet->selectedRow(), 5);
        QTest::keyClick(sheet, Qt::Key_Up);
        QCOMPARE(sheet->selectedRow(), 4);
        // An angle delta of 240 is two standard notches of 120. Scrolling up moves one row per
        // notch, so row 4 becomes row 2.
        QWheelEvent wheel(QPointF(middle), sheet->mapToGlobal(QPointF(middle)), QPoint(),
                          QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(sheet, &wheel);
        QCOMPARE(sheet->selectedRow(), 2);
        sheet->findChild<Button*>("pickerDone")->click();
        QCOMPARE(done, QList<int>{2});

        sheet = open(1);
        // Return confirms the selected row 1, while Escape cancels and adds nothing.
        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(done, (QList<int>{2, 1}));
        sheet = open(1);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QCOMPARE(done, (QList<int>{2, 1}));
    }

    // A handler that opens the next sheet finds the first one gone.
    void handlerMayOpenAnotherSheet() {
        auto* first = new StringPickerSheet("一", {"a"}, 0);
        // The handler opens the second sheet while the first is still closing.
        first->setDoneHandler([](int) { (new StringPickerSheet("二", {"b"}, 0))->show(); });
        first->show();
        QVERIFY(StringPickerSheet::pickRow(0));
        // Only the second sheet is counted, so the first left visibleSheets before its handler
        // ran.
        QCOMPARE(StringPickerSheet::visibleSheets().size(), 1);
        QCOMPARE(StringPickerSheet::visibleSheets().first()->title(), QString("二"));
    }

    // The date sheet's wheels never rest on a day outside the allowed ones, nor on one the
    // month lacks; done reports the day shown, cancel nothing.
    void dateSheetKeepsToAllowedDays_data() {
        QTest::addColumn<QDate>("opening");
        QTest::addColumn<QDate>("maximum");
        QTest::addColumn<int>("component"); // 0 year, 1 month, 2 day
        QTest::addColumn<int>("row");
        QTest::addColumn<QDate>("reported");
        const QDate december(2026, 12, 14);
        // On the day wheel, rows count from the 1st, so row 20 is the 21st of the month.
        QTest::newRow("a later day") << december << QDate() << 2 << 20 << QDate(2026, 12, 21);
        // The opening day is also the lower bound passed to show, so month row 10, a month
        // earlier, is not allowed and the wheel returns to the opening day.
        QTest::newRow("an earlier month springs back")
            << december << QDate() << 1 << 10 << december;
        // The year wheel starts at the opening year, so row 1 is the next year, with month and day
        // kept.
        QTest::newRow("next year") << december << QDate() << 0 << 1 << QDate(2027, 12, 14);
        // Month row 1 is February, which has only 28 days that year, so the 31st becomes the 28th.
        QTest::newRow("31 January to February")
            << QDate(2027, 1, 31) << QDate() << 1 << 1 << QDate(2027, 2, 28);
        // Day row 30 would be the 31st, past the maximum, so the day rests on the maximum's day,
        // the 20th.
        QTest::newRow("past the maximum")
            << december << QDate(2026, 12, 20) << 2 << 30 << QDate(2026, 12, 20);
    }
    void dateSheetKeepsToAllowedDays() {
        QFETCH(QDate, opening);
        QFETCH(QDate, maximum);
        QFETCH(int, component);
        QFETCH(int, row);
        QFETCH(QDate, reported);
        QList<QDate> done;
        DatePickerSheet* picker =
            DatePickerSheet::show("选择一个日期", opening, opening, maximum, nullptr,
                                  [&](const QDate& date) { done.append(date); });
        // newest answers the sheet that show just returned.
        QCOMPARE(DatePickerSheet::newest(), picker);
        QCOMPARE(picker->date(), opening);
        QVERIFY(UiTestHooks::pickRow(component, row));
        QCOMPARE(picker->date(), reported);
        // confirmNewest reports the day the wheels show. After the deferred delete, newest is null
        // again.
        QVERIFY(PickerSheet::confirmNewest());
        QCOMPARE(done, QList<QDate>{reported});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!DatePickerSheet::newest());

        DatePickerSheet::show("选择一个日期", opening, opening, maximum, nullptr,
                              [&](const QDate& date) { done.append(date); });
        // Cancelling adds nothing, so done keeps only the one report from confirming.
        QVERIFY(PickerSheet::cancelNewest());
        QCOMPARE(done.size(), 1);
    }
};

QTEST_MAIN(StringPickerSheetTest)
#include "tst_stringpickersheet.moc"
