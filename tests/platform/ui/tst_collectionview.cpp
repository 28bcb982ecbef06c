/*
 * Tests CollectionView's flow layout, cell reuse and selection, with a Grid as both data source
 * and delegate. makeGrid builds a 320 × 480 view with animations off and a fixed flow layout, lets
 * the Grid register a cell factory and a header factory that count their creations, and then loads
 * the data. Grid's cellForItem labels each cell section-row, so tests can check that a visible
 * cell shows its own path. Its delegate methods record tap selections, which tests compare against
 * selections made in code.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QLabel>
#include <QTest>

namespace {
// Clears the label on reuse, so a dequeued cell cannot show an old path before cellForItem sets a
// new one.
class NumberCell : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;
    QLabel* label = new QLabel(this);
    void prepareForReuse() override {
        CollectionViewCell::prepareForReuse();
        label->clear();
    }
};

class Grid : public QObject, public CollectionViewDataSource, public CollectionViewDelegate {
public:
    // Items per section: one section of 100 unless a test replaces it before makeGrid.
    QList<int> counts{100};
    // These counters go up only inside the registered factories, so reuse shows as fewer creations
    // than cells shown.
    int cellsCreated = 0;
    int headersCreated = 0;
    QList<IndexPath> selected;
    QList<IndexPath> deselected;

    void attach(CollectionView& view) {
        view.registerCell("number", [this] {
            ++cellsCreated;
            return new NumberCell("number");
        });
        view.registerHeader("title", [this] {
            ++headersCreated;
            return new QLabel;
        });
        view.setDataSource(this);
        view.setDelegate(this);
    }
    int numberOfSections(CollectionView*) override { return int(counts.size()); }
    int numberOfItems(CollectionView*, int section) override { return counts[section]; }
    CollectionViewCell* cellForItem(CollectionView* view, const IndexPath& path) override {
        // The cast holds because the only factory registered under this identifier builds
        // NumberCell.
        auto* cell = static_cast<NumberCell*>(view->dequeueReusableCell("number"));
        cell->label->setText(QStringLiteral("%1-%2").arg(path.section).arg(path.row));
        return cell;
    }
    QWidget* viewForHeader(CollectionView* view, int section) override {
        auto* header = static_cast<QLabel*>(view->dequeueReusableHeader("title"));
        header->setText(QString::number(section));
        return header;
    }
    void didSelectItem(CollectionView*, const IndexPath& path) override { selected.append(path); }
    void didDeselectItem(CollectionView*, const IndexPath& path) override {
        deselected.append(path);
    }
};

std::unique_ptr<CollectionView> makeGrid(Grid& grid) {
    auto view = std::make_unique<CollectionView>();
    view->resize(320, 480);
    view->setAnimationsEnabled(false);
    CollectionViewFlowLayout layout;
    layout.itemSize = QSizeF(90, 100);
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 20;
    // Left 10, top 5, right 10, bottom 15; after the 30-point header the first row starts at y 35.
    layout.sectionInset = QMarginsF(10, 5, 10, 15);
    layout.headerHeight = 30;
    view->setLayout(layout);
    grid.attach(*view);
    view->reloadData();
    return view;
}
} // namespace

class CollectionViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flowLayoutPlacesItemsInRows() {
        Grid grid;
        grid.counts = {4, 2};
        auto view = makeGrid(grid);
        // 300 points between the insets hold three items of 90, spread 15 apart.
        QCOMPARE(view->rectForItem({0, 0}), QRectF(10, 35, 90, 100));
        // Item 2 sits at 10 + 2 × (90 + 15) = 220.
        QCOMPARE(view->rectForItem({0, 2}), QRectF(220, 35, 90, 100));
        // The next row starts at 35 + 100 + 20 = 155.
        QCOMPARE(view->rectForItem({0, 3}), QRectF(10, 155, 90, 100));
        // Section 0 ends at 155 + 100 + 15; section 1's header follows.
        QCOMPARE(view->rectForHeader(1), QRectF(0, 270, 320, 30));
        // The header ends at 300, and the top inset of 5 puts the row at 305; item 1 sits at x 10
        // + 105 = 115.
        QCOMPARE(view->rectForItem({1, 1}), QRectF(115, 305, 90, 100));
        QCOMPARE(view->contentSize().height(), 305 + 100 + 15.0);
        QCOMPARE(view->indexPathForItemAt(QPointF(120, 310)), (IndexPath{1, 1}));
        QCOMPARE(view->indexPathForItemAt(QPointF(105, 310)), std::nullopt); // in the gap
        QCOMPARE(static_cast<QLabel*>(view->headerView(1))->text(), QStringLiteral("1"));
    }

    void buildsOnlyVisibleItemsAndReuses() {
        Grid grid;
        grid.counts = {300};
        auto view = makeGrid(grid);
        // Rows of 120 from y 35: rows 0..3 touch the first 480 points, 12 items.
        QCOMPARE(view->indexPathsForVisibleItems().size(), 12);
        // Steps of 57 do not line up with rows of 120, so rows are cut at either edge of the
        // window.
        for (int y = 0; y < 4000; y += 57) {
            view->setContentOffset(QPointF(0, y));
            for (const IndexPath& path : view->indexPathsForVisibleItems()) {
                auto* cell = static_cast<NumberCell*>(view->cellForItem(path));
                QCOMPARE(cell->label->text(), QStringLiteral("0-%1").arg(path.row));
                QVERIFY(view->rectForItem(path).intersects(QRectF(0, y, 320, 480)));
            }
        }
        // A 480-point window over rows of 120 touches at most five rows, which is 15 cells; the
        // bound leaves one row to spare.
        QVERIFY2(grid.cellsCreated <= 18, qPrintable(QString::number(grid.cellsCreated)));
        // The single section's header is built once and is not rebuilt while scrolling.
        QCOMPARE(grid.headersCreated, 1);
    }

    void selectionInCodeDoesNotCallTheDelegate() {
        Grid grid;
        auto view = makeGrid(grid);
        view->selectItem({0, 1});
        view->selectItem({0, 2}); // single selection: replaces
        QCOMPARE(view->indexPathsForSelectedItems(), (QList<IndexPath>{{0, 2}}));
        QVERIFY(view->cellForItem({0, 2})->isSelected());
        QVERIFY(!view->cellForItem({0, 1})->isSelected());
        view->deselectItem({0, 2});
        QVERIFY(grid.selected.isEmpty());
        QVERIFY(grid.deselected.isEmpty());

        // A tap goes through the delegate; in single selection, tapping 5 deselects 4 first.
        view->tapItem({0, 4});
        view->tapItem({0, 5});
        QCOMPARE(grid.selected, (QList<IndexPath>{{0, 4}, {0, 5}}));
        QCOMPARE(grid.deselected, (QList<IndexPath>{{0, 4}}));
        // A click at 20, 40 lands in item 0, 0, whose rect starts at 10, 35.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(20, 40));
        QCOMPARE(grid.selected.last(), (IndexPath{0, 0}));
    }

    void multipleSelectionTogglesOnTap() {
        Grid grid;
        auto view = makeGrid(grid);
        view->setAllowsMultipleSelection(true);
        view->tapItem({0, 1});
        view->tapItem({0, 3});
        view->selectItem({0, 5});
        QCOMPARE(view->indexPathsForSelectedItems(), (QList<IndexPath>{{0, 1}, {0, 3}, {0, 5}}));
        // In multiple selection, tapping a selected item deselects it and tells the delegate.
        view->tapItem({0, 1});
        QCOMPARE(grid.deselected, (QList<IndexPath>{{0, 1}}));
        QCOMPARE(view->indexPathsForSelectedItems(), (QList<IndexPath>{{0, 3}, {0, 5}}));
        // Items that no longer exist leave the selection on reload.
        grid.counts = {4};
        view->reloadData();
        QCOMPARE(view->indexPathsForSelectedItems(), (QList<IndexPath>{{0, 3}}));
        QVERIFY(view->cellForItem({0, 3})->isSelected());
    }
};

QTEST_MAIN(CollectionViewTest)
#include "tst_collectionview.moc"
