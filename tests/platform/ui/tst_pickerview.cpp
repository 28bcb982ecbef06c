/*
 * Tests PickerView's selection rules. When rows are reloaded, a wheel's selected row is pulled
 * back into the rows that still exist. Selecting in code is clamped and never reaches the
 * delegate. A user pick, through pickRow or the mouse wheel, does reach the delegate. UiTestHooks
 * list and drive a picker only until it is hidden. One local Wheels object is both data source and
 * delegate, so each test sets row counts, reloads, then reads back the picker's selection and the
 * picks Wheels recorded.
 */
#include "platform/ui/PickerView.h"
#include "platform/ui/UiTestHooks.h"

#include <QTest>

namespace {
// Wheels whose row counts a test changes between reloads; remembers what the user picked.
class Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    // One entry per wheel: the list's size is the component count and each value is that wheel's
    // row count; value() gives 0 rows for a component past the end.
    QList<int> rows;
    // Filled only by didSelectRow, so it holds exactly what reached the delegate, in order.
    QList<QPair<int, int>> picked; // (component, row)

    int numberOfComponents(PickerView*) override { return int(rows.size()); }
    int numberOfRows(PickerView*, int component) override { return rows.value(component); }
    // Titles read "component-row", e.g. "1-2" for row 2 of wheel 1, so a listed column can be
    // compared as plain strings.
    QString titleForRow(PickerView*, int row, int component) override {
        return QStringLiteral("%1-%2").arg(component).arg(row);
    }
    void didSelectRow(PickerView*, int row, int component) override {
        picked.append({component, row});
    }
};
} // namespace

class PickerViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Expected is the old selection clamped into [0, rowsAfter - 1], or -1 for an empty wheel: 11
    // of 12 rows shrunk to 3 gives 2, 27 of 31 shrunk to 28 stays 27, and a wheel refilled from
    // empty (-1) starts at 0.
    void reloadKeepsSelectionOnRowsThatExist_data() {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("expected");
        QTest::newRow("unchanged") << 12 << 11 << 12 << 11;
        QTest::newRow("grows") << 3 << 2 << 12 << 2;
        QTest::newRow("shrinks below the selection") << 12 << 11 << 3 << 2;
        QTest::newRow("shrinks to the selection") << 31 << 27 << 28 << 27;
        QTest::newRow("empties") << 5 << 4 << 0 << -1;
        QTest::newRow("refills after empty") << 0 << -1 << 4 << 0;
    }
    void reloadKeepsSelectionOnRowsThatExist() {
        QFETCH(int, rowsBefore);
        QFETCH(int, selected);
        QFETCH(int, rowsAfter);
        QFETCH(int, expected);
        Wheels wheels;
        // Wheel 1, with 7 rows and row 6 selected, is the control that shows reloadComponent(0)
        // touches nothing else.
        wheels.rows = {rowsBefore, 7};
        PickerView picker;
        picker.setDataSource(&wheels);
        picker.setDelegate(&wheels);
        picker.reloadAllComponents();
        picker.selectRow(selected, 0);
        picker.selectRow(6, 1);
        QCOMPARE(picker.selectedRow(0), selected);

        wheels.rows[0] = rowsAfter;
        picker.reloadComponent(0);
        QCOMPARE(picker.selectedRow(0), expected);
        QCOMPARE(picker.numberOfRows(0), rowsAfter);
        // The other wheel is left alone, and nothing of it reached the delegate.
        QCOMPARE(picker.selectedRow(1), 6);
        // Neither the clamp done by a reload nor selectRow is reported to the delegate.
        QVERIFY(wheels.picked.isEmpty());

        // A full reload clamps the same way.
        wheels.rows = {rowsAfter, 2};
        picker.reloadAllComponents();
        QCOMPARE(picker.selectedRow(0), expected);
        QCOMPARE(picker.selectedRow(1), 1);
    }

    void selectionInCodeIsClampedAndSilent() {
        Wheels wheels;
        wheels.rows = {10};
        PickerView picker;
        picker.setDataSource(&wheels);
        picker.setDelegate(&wheels);
        picker.reloadAllComponents();
        // Out-of-range rows clamp to the ends (40 of 10 rows gives 9, -3 gives 0), an unknown
        // component is ignored, and none of it calls the delegate.
        picker.selectRow(40, 0);
        QCOMPARE(picker.selectedRow(0), 9);
        picker.selectRow(-3, 0);
        QCOMPARE(picker.selectedRow(0), 0);
        picker.selectRow(2, 5); // no such wheel
        QVERIFY(wheels.picked.isEmpty());
    }

    void userPickTellsTheDelegate() {
        Wheels wheels;
        wheels.rows = {10, 0};
        PickerView picker;
        picker.setDataSource(&wheels);
        picker.setDelegate(&wheels);
        picker.reloadAllComponents();
        QVERIFY(picker.pickRow(4, 0));
        // pickRow clamps too, 99 to 9, and reports the clamped row, {0, 9}.
        QVERIFY(picker.pickRow(99, 0));
        QVERIFY(!picker.pickRow(0, 1)); // an empty wheel cannot be spun to a row
        QCOMPARE(wheels.picked, (QList<QPair<int, int>>{{0, 4}, {0, 9}}));
    }

    void mouseWheelSpinsTheColumnUnderIt() {
        Wheels wheels;
        wheels.rows = {10, 10};
        PickerView picker;
        picker.resize(200, 200);
        picker.setDataSource(&wheels);
        picker.setDelegate(&wheels);
        picker.reloadAllComponents();
        picker.selectRow(5, 1);
        // On a 200-pixel-wide picker with two wheels, x = 150 lands in wheel 1. One notch down
        // (-120) moves row 5 to 6, and this counts as a user pick.
        QWheelEvent down(QPointF(150, 100), QPointF(150, 100), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&picker, &down);
        QCOMPARE(picker.selectedRow(1), 6);
        QCOMPARE(picker.selectedRow(0), 0);
        QCOMPARE(wheels.picked, (QList<QPair<int, int>>{{1, 6}}));
    }

    void hooksSeeOnlyPickersOnScreen() {
        Wheels wheels;
        wheels.rows = {2, 3};
        QWidget window;
        auto* picker = new PickerView(&window);
        picker->setDataSource(&wheels);
        picker->setDelegate(&wheels);
        picker->reloadAllComponents();
        // Wheel 0 was never selected but has rows, so the hooks report it at row 0: selectedRows
        // {0, 2}.
        picker->selectRow(2, 1);
        QCOMPARE(UiTestHooks::visiblePickers().size(), 1);
        const UiTestHooks::Picker seen = UiTestHooks::visiblePickers().constFirst();
        QCOMPARE(seen.columns.value(1), QStringList({"1-0", "1-1", "1-2"}));
        QCOMPARE(seen.selectedRows, QList<int>({0, 2}));
        // A pick through the hooks reaches the delegate like a user's pick.
        QVERIFY(UiTestHooks::pickRow(0, 1));
        QCOMPARE(wheels.picked, (QList<QPair<int, int>>{{0, 1}}));

        // Once hidden, the picker is neither listed nor pickable.
        picker->hide();
        QVERIFY(UiTestHooks::visiblePickers().isEmpty());
        QVERIFY(!UiTestHooks::pickRow(0, 0));
    }
};

QTEST_MAIN(PickerViewTest)
#include "tst_pickerview.moc"
