/*
 * Tests TableView and TableViewController. The checks cover building cells only for visible rows
 * and reusing them without stale content, when willDisplay fires, paging from inside willDisplay,
 * selection by tap versus selection in code, layout of headers and footers, deleting rows,
 * zero-height rows, and fields kept above the keyboard. Rows serves as both data source and
 * delegate and records every call the table makes. makeTable sizes a table to exactly ten 44-point
 * rows with animations off and loads it. verifyVisibleCellsShowTheirRows checks each visible
 * cell's text, detail, image, selection and geometry against its index path. main runs the three
 * test objects under one QApplication and combines their results.
 */
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/Finger.h"

#include <QLabel>
#include <QTest>

namespace {
// The same identifier is used to dequeue and to build cells. A cell built under any other
// identifier would never come back from dequeueReusableCell.
const QString CellId = QStringLiteral("row");

// A list of rows per section that records what the table asks and tells. Odd rows set no detail
// and no image, so a reused cell that kept an even row's values would show them.
class Rows : public QObject, public TableViewDataSource, public TableViewDelegate {
public:
    // By default there is one section of 1000 rows. Tests replace the list to get other shapes.
    QList<int> counts{1000};
    QStringList headerTitles;
    int cellsCreated = 0;
    QList<IndexPath> displayed;
    QList<IndexPath> selected;
    QList<IndexPath> deselected;
    QList<int> tappedHeaders;
    // Runs after the path is recorded, so a hook that reloads the table sees its own row already
    // counted.
    std::function<void(const IndexPath&)> onDisplay;

    int numberOfSections(TableView*) override { return int(counts.size()); }
    int numberOfRows(TableView*, int section) override { return counts[section]; }
    // QStringList::value gives an empty string for a section without a title.
    QString titleForHeader(TableView*, int section) override { return headerTitles.value(section); }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override {
        // A new cell is built, and counted, only when the table has none to reuse. cellsCreated
        // therefore measures the size of the table's cell pool.
        TableViewCell* cell = table->dequeueReusableCell(CellId);
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Subtitle, CellId);
            ++cellsCreated;
        }
        cell->textLabel()->setText(textOf(path));
        // Only even rows set a detail and an image. A reused cell shows odd-row content correctly
        // only if the table cleared it first.
        if (path.row % 2 == 0) {
            cell->detailTextLabel()->setText(QStringLiteral("detail"));
            QImage pixel(1, 1, QImage::Format_RGB32);
            pixel.fill(Qt::red);
            cell->imageView()->setImage(Image(pixel));
        }
        return cell;
    }
    void willDisplayCell(TableView*, TableViewCell*, const IndexPath& path) override {
        displayed.append(path);
        if (onDisplay)
            onDisplay(path);
    }
    void didSelectRow(TableView*, const IndexPath& path) override { selected.append(path); }
    void didDeselectRow(TableView*, const IndexPath& path) override { deselected.append(path); }
    void didTapHeader(TableView*, int section) override { tappedHeaders.append(section); }

    static QString textOf(const IndexPath& path) {
        // For example, section 0, row 7 gives "0-7".
        return QStringLiteral("%1-%2").arg(path.section).arg(path.row);
    }
};

std::unique_ptr<TableView> makeTable(Rows& rows) {
    auto table = std::make_unique<TableView>();
    table->resize(320, 440); // ten rows of 44
    // With animations off, the changes the tests make take effect before the next check.
    table->setAnimationsEnabled(false);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    // Loading here means the first ten rows are built and displayed by the time the table is
    // returned.
    table->reloadData();
    return table;
}

void verifyVisibleCellsShowTheirRows(TableView& table) {
    for (const IndexPath& path : table.indexPathsForVisibleRows()) {
        TableViewCell* cell = table.cellForRow(path);
        QCOMPARE(cell->textLabel()->text(), Rows::textOf(path));
        const bool even = path.row % 2 == 0;
        QCOMPARE(cell->detailTextLabel()->text().isEmpty(), !even);
        QCOMPARE(cell->imageView()->image().isNull(), !even);
        QCOMPARE(cell->isSelected(), table.indexPathForSelectedRow() == path);
        // The cell must sit exactly on its row's rectangle, rounded to whole pixels.
        QCOMPARE(cell->geometry(), table.rectForRow(path).toAlignedRect());
        QVERIFY(!cell->isHidden());
    }
}
} // namespace

class TableViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsOnlyVisibleRowsAndReusesCleanCells() {
        Rows rows;
        auto table = makeTable(rows);
        // 440 / 44 = 10 rows fit exactly at offset 0, so ten cells are built.
        QCOMPARE(table->indexPathsForVisibleRows().size(), 10);
        QCOMPARE(rows.cellsCreated, 10);
        table->selectRow(IndexPath{0, 2});
        // Scroll in uneven steps through the first few hundred rows.
        for (int step = 0; step < 300; ++step) {
            // 37 is not a multiple of 44, so most offsets land mid-row. The last step is 299 × 37
            // = 11063, about row 251.
            table->setContentOffset(QPointF(0, step * 37.0));
            verifyVisibleCellsShowTheirRows(*table);
        }
        // A mid-row offset shows parts of eleven rows, so the table needs at most one or two cells
        // beyond the first ten.
        QVERIFY2(rows.cellsCreated <= 12, qPrintable(QString::number(rows.cellsCreated)));
        table->setContentOffset(QPointF(0, 0));
        verifyVisibleCellsShowTheirRows(*table);
        // Row 2's cell was reused for other rows while it was out of view, yet the row comes back
        // selected.
        QVERIFY(table->cellForRow(IndexPath{0, 2})->isSelected());
    }

    void willDisplayOncePerComingIntoView() {
        Rows rows;
        auto table = makeTable(rows);
        QCOMPARE(rows.displayed.size(), 10);
        // Small drags keep rows in view: they are not displayed again.
        for (int i = 0; i < 44; ++i)
            table->drag(QPointF(0, -1));
        table->endDrag();
        QCOMPARE(table->contentOffset().y(), 44.0);
        // The ten first rows plus row 10.
        QCOMPARE(rows.displayed.size(), 11);
        QCOMPARE(rows.displayed.last(), (IndexPath{0, 10}));
        // Reloading what is already in view is not a coming into view.
        table->reloadData();
        QCOMPARE(rows.displayed.size(), 11);
        // Row 0 left the view; back at the top it comes into view again.
        table->setContentOffset(QPointF(0, 0));
        // Row 0 comes back into view, but row 1 never left, so it was displayed only once.
        QCOMPARE(rows.displayed.size(), 12);
        QCOMPARE(rows.displayed.last(), (IndexPath{0, 0}));
        QCOMPARE(rows.displayed.count(IndexPath{0, 1}), 1);
    }

    void pagingFromWillDisplayGrowsTheList() {
        Rows rows;
        rows.counts = {20};
        // The screen asks for the next page when the last row shows and reloads at once.
        TableView* tablePtr = nullptr;
        rows.onDisplay = [&](const IndexPath& path) {
            // Grows the list by a page of 20 when its last row shows: 20 → 40 → 60, then stops at
            // 60.
            if (path.row == rows.counts[0] - 1 && rows.counts[0] < 60) {
                rows.counts[0] += 20;
                tablePtr->reloadData();
            }
        };
        auto table = std::make_unique<TableView>();
        // Set before reloadData so the hook can reach the table whenever it fires.
        tablePtr = table.get();
        table->resize(320, 440);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        table->reloadData();
        // Each reload raises the maximum offset, so the loop keeps jumping to the new end. 200
        // passes far exceed the two pages needed.
        for (int i = 0; i < 200; ++i)
            table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
        QCOMPARE(rows.counts[0], 60);
        QCOMPARE(table->numberOfRows(0), 60);
        // Row 59 is displayed exactly once, even though reloads run inside willDisplay.
        QCOMPARE(rows.displayed.count(IndexPath{0, 59}), 1);
        verifyVisibleCellsShowTheirRows(*table);
    }

    void selectionStaysUntilDeselected() {
        Rows rows;
        auto table = makeTable(rows);
        // tapRow behaves as a user's tap and calls the delegate. Tapping row 3 next deselects row
        // 1 through didDeselectRow.
        table->tapRow(IndexPath{0, 1});
        QCOMPARE(rows.selected, (QList<IndexPath>{{0, 1}}));
        QVERIFY(table->cellForRow(IndexPath{0, 1})->isSelected());
        table->tapRow(IndexPath{0, 3});
        QCOMPARE(rows.deselected, (QList<IndexPath>{{0, 1}}));
        QVERIFY(!table->cellForRow(IndexPath{0, 1})->isSelected());
        QVERIFY(table->cellForRow(IndexPath{0, 3})->isSelected());
        // In code: no delegate calls.
        table->selectRow(IndexPath{0, 4});
        table->deselectRow(IndexPath{0, 4}, true);
        QCOMPARE(rows.selected.size(), 2);
        QCOMPARE(rows.deselected.size(), 1);
        QCOMPARE(table->indexPathForSelectedRow(), std::nullopt);
        QVERIFY(!table->cellForRow(IndexPath{0, 4})->isSelected());
        // A mouse tap lands on the row under it, offset included.
        table->setContentOffset(QPointF(0, 100));
        // A content y of 150 over 44-point rows is 3.4, so row 3 is tapped.
        QTest::mouseClick(table.get(), Qt::LeftButton, {}, QPoint(50, 50)); // content y 150
        QCOMPARE(rows.selected.last(), (IndexPath{0, 3}));
    }

    void headersAndFootersPlaceRowsAndTap() {
        Rows rows;
        rows.counts = {3, 3};
        rows.headerTitles = {QStringLiteral("First"), QStringLiteral("Second")};
        auto* banner = new QWidget;
        banner->resize(320, 100);
        auto table = makeTable(rows);
        table->setTableHeaderView(banner);
        // The 100-point banner comes first, so header 0 spans y 100 to 128 and row 0 starts at
        // 128. Header 1 follows three rows later, at 128 + 132 = 260.
        QCOMPARE(table->rectForHeader(0), QRectF(0, 100, 320, 28));
        QCOMPARE(table->rectForRow(IndexPath{0, 0}).top(), 128.0);
        QCOMPARE(table->rectForHeader(1).top(), 128.0 + 3 * 44);
        auto* header = qobject_cast<TableViewHeaderFooterView*>(table->headerView(1));
        QVERIFY(header);
        QCOMPARE(header->textLabel()->text(), QStringLiteral("Second"));
        QCOMPARE(banner->geometry(), QRect(0, 0, 320, 100));
        table->tapHeader(1);
        // y 110 falls inside header 0's band (100 to 128), so the tap reaches header 0 and selects
        // no row.
        QTest::mouseClick(table.get(), Qt::LeftButton, {}, QPoint(10, 110));
        QCOMPARE(rows.tappedHeaders, (QList<int>{1, 0}));
        QVERIFY(rows.selected.isEmpty());
    }

    // A bare widget as footer (the usual way to end a list without empty rows) was never given a
    // size, so it adds nothing; a footer that was sized adds its height.
    void footerAddsOnlyTheHeightItWasGiven() {
        Rows rows;
        rows.counts = {3};
        auto table = makeTable(rows);
        table->setTableFooterView(new QWidget);
        // 132 points of rows is less than the table's 440-point height, so there is nothing to
        // scroll.
        QCOMPARE(table->contentSize().height(), 3 * 44.0);
        QCOMPARE(table->maximumContentOffset().y(), 0.0);
        auto* sized = new QWidget;
        sized->resize(320, 50);
        table->setTableFooterView(sized);
        QCOMPARE(table->contentSize().height(), 3 * 44.0 + 50);
        // The sized footer sits right after the last row, at y 132.
        QCOMPARE(sized->geometry(), QRect(0, 132, 320, 50));
    }

    void deleteRowsMovesTheRestUp() {
        Rows rows;
        rows.counts = {6};
        auto table = makeTable(rows);
        table->selectRow(IndexPath{0, 4});
        TableViewCell* formerFive = table->cellForRow(IndexPath{0, 5});
        // Kept cells move to their new index paths instead of being built again.
        rows.counts = {4};
        const int displayedBefore = int(rows.displayed.size());
        table->deleteRows({IndexPath{0, 1}, IndexPath{0, 2}});
        QCOMPARE(table->indexPathsForVisibleRows().size(), 4);
        QCOMPARE(table->cellForRow(IndexPath{0, 3}), formerFive);
        // The selected row 4 had two deleted rows above it, so it moves up to row 2.
        QCOMPARE(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
        // The moved cell's new top is row 3's, 3 × 44 = 132.
        QCOMPARE(table->cellForRow(IndexPath{0, 3})->geometry().top(), 3 * 44);
        // Moving kept cells to new rows does not count as coming into view.
        QCOMPARE(int(rows.displayed.size()), displayedBefore);
        QCOMPARE(table->contentSize().height(), 4 * 44.0);
        // Counts that do not match the deletion fall back to a full reload.
        rows.counts = {2};
        // Deleting one of four rows would leave three, but the data source says two, so the table
        // reloads everything.
        table->deleteRows({IndexPath{0, 0}});
        QCOMPARE(table->numberOfRows(0), 2);
        verifyVisibleCellsShowTheirRows(*table);
    }
};

namespace {
// A screen's fixed cells; whether the middle row shows depends on the screen's state.
class SettingsRows : public TableViewDataSource, public TableViewDelegate {
public:
    bool showMiddle = false;
    // The cells are plain members. cellForRow hands out the same three objects every time, and the
    // table neither builds nor reuses them.
    TableViewCell cells[3];
    SettingsRows() {
        for (int i = 0; i < 3; ++i)
            cells[i].textLabel()->setText(QString::number(i));
    }
    int numberOfRows(TableView*, int) override { return 3; }
    TableViewCell* cellForRow(TableView*, const IndexPath& path) override {
        return &cells[path.row];
    }
    qreal heightForRow(TableView*, const IndexPath& path) override {
        // Only the middle row can collapse to zero height, and only while showMiddle is false.
        return path.row == 1 && !showMiddle ? 0 : 50;
    }
};
} // namespace

class StaticTableViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zeroHeightRowIsHidden() {
        TableView table;
        SettingsRows rows;
        table.resize(320, 440);
        table.setDataSource(&rows);
        table.setDelegate(&rows);
        table.reloadData();
        // The zero-height row is left out of the visible rows, and row 2 moves up to directly
        // below row 0.
        QCOMPARE(table.indexPathsForVisibleRows(), (QList<IndexPath>{{0, 0}, {0, 2}}));
        QVERIFY(rows.cells[1].isHidden());
        QCOMPARE(rows.cells[2].geometry().top(), 50);
        // The point y = 50 is row 2's top, since the hidden row takes no space.
        QCOMPARE(table.indexPathForRowAt(QPointF(10, 50)), (IndexPath{0, 2}));

        rows.showMiddle = true;
        table.reloadData();
        QCOMPARE(table.cellForRow(IndexPath{0, 1}), &rows.cells[1]);
        QVERIFY(!rows.cells[1].isHidden());
        // With the middle row shown, row 2 starts at 50 + 50 = 100.
        QCOMPARE(rows.cells[2].geometry().top(), 100);

        rows.showMiddle = false;
        table.reloadData();
        QVERIFY(rows.cells[1].isHidden());
        QCOMPARE(rows.cells[1].textLabel()->text(), QStringLiteral("1")); // never cleared
    }
};

namespace {
// A settings-like screen: a static table of fields, one per row, as form screens build it.
class FieldsScreen : public TableViewController {
    Q_OBJECT
public:
    // Index i is the field in row i, because cells are built in row order.
    QList<TextField*> fields;
    QList<IndexPath> selected;

    int numberOfRows(TableView*, int) override { return 12; }
    qreal heightForRow(TableView*, const IndexPath&) override { return 60; }
    TableViewCell* cellForRow(TableView* table, const IndexPath& path) override {
        // Builds any missing rows up to the one asked for, so asking for row 9 first still builds
        // rows 0 to 9 in order. Each cell is kept and returned again on later calls.
        while (m_cells.size() <= path.row) {
            auto* cell =
                new TableViewCell(TableViewCell::Style::Default, QString(), table->contentView());
            auto* field = new TextField(cell);
            field->setGeometry(100, 10, 200, 40);
            fields.append(field);
            m_cells.append(cell);
        }
        return m_cells[path.row];
    }
    void didSelectRow(TableView*, const IndexPath& path) override { selected.append(path); }

private:
    QList<TableViewCell*> m_cells;
};
} // namespace

class TableViewControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() {
        // Focus and the keyboard are cleared before the reset, so the next test starts with no
        // keyboard inset.
        TextField::resignFirstResponder();
        Keyboard::postHidden();
        Application::shared()->reset();
    }

    void screenIsItsTablesSourceAndDelegate() {
        auto* screen = new FieldsScreen;
        Application::shared()->setRootViewController(screen);
        TableView* table = screen->tableView();
        QCOMPARE(screen->view(), table);
        // With 60-point rows, y = 90 is 1.5 rows down, so the tap selects row 1.
        QVERIFY(Finger::tap(table, QPoint(20, 90)));
        QCOMPARE(table->numberOfRows(0), 12);
        QCOMPARE(screen->selected, QList<IndexPath>{(IndexPath{0, 1})});
    }

    void fieldInALowRowStaysAboveTheKeyboard() {
        auto* screen = new FieldsScreen;
        Application::shared()->setRootViewController(screen);
        TableView* table = screen->tableView();
        // The window shows and lays the rows out.
        QVERIFY(Finger::tap(table, QPoint(20, 10)));
        // Row 9 spans content y 540 to 600, low in the list, where the keyboard could cover it.
        TextField* low = screen->fields.value(9);
        QVERIFY(low);
        QVERIFY(Finger::tap(low));
        QVERIFY(low->isFirstResponder());
        Keyboard::postShown();
        QWidget* window = Application::shared()->window();
        const int keyboardTop = window->height() - int(Keyboard::DefaultHeight);
        // The field's bottom must end above the keyboard's top, which shows the table scrolled it
        // clear.
        QVERIFY(QRect(low->mapTo(window, QPoint()), low->size()).bottom() < keyboardTop);
        QVERIFY(Finger::type("ok"));
        QCOMPARE(low->text(), QString("ok"));
    }

    // A list that keeps room at its bottom for buttons floating over it keeps that room while
    // the keyboard comes and goes: the keyboard's part is added to it and taken away again.
    void theListsOwnBottomRoomOutlastsTheKeyboard() {
        auto* screen = new FieldsScreen;
        Application::shared()->setRootViewController(screen);
        TableView* table = screen->tableView();
        // Eighty points of bottom room that the list itself asks for.
        const QMarginsF room(0, 0, 0, 80);
        table->setContentInset(room);
        QVERIFY(Finger::tap(table, QPoint(20, 10)));
        // Recorded before the keyboard appears, to compare after it leaves.
        const qreal bottom = table->maximumContentOffset().y();
        TextField* low = screen->fields.value(9);
        QVERIFY(low);
        QVERIFY(Finger::tap(low));
        Keyboard::postShown();
        // The inset the list set is not changed. The keyboard's part is kept in keyboardInset and
        // added to it only in adjustedContentInset.
        QCOMPARE(table->contentInset(), room);
        QCOMPARE(table->adjustedContentInset().bottom(), 80 + table->keyboardInset());
        QVERIFY(table->keyboardInset() > 0);
        TextField::resignFirstResponder();
        Keyboard::postHidden();
        QCOMPARE(table->keyboardInset(), 0.0);
        QCOMPARE(table->adjustedContentInset(), room);
        // With the keyboard's part removed, the list scrolls to the same bottom as before.
        QCOMPARE(table->maximumContentOffset().y(), bottom);
    }
};

int main(int argc, char** argv) {
    // One QApplication serves all three test objects, which need widgets.
    QApplication app(argc, argv);
    int status = 0;
    {
        // Each test object lives in its own scope, so it is destroyed before the next one runs.
        TableViewTest test;
        // Statuses are combined with OR, so a failure in any object gives a non-zero exit.
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        StaticTableViewTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TableViewControllerTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
#include "tst_tableview.moc"
