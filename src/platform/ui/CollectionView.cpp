/*
 * Lays out a vertically scrolling grid. rebuildGeometry asks the data source for section and item
 * counts and stores every header band and item rectangle, in content coordinates, in m_sections.
 * layoutPass then shows, moves or recycles cells and headers for just the rectangles that meet the
 * visible area. Selection lives in m_selected, is pruned on each reload to paths that still exist,
 * and is mirrored onto any visible cell. Mouse taps go through handleTap and tapItem, which are
 * the only route that tells the delegate. When m_layoutGuard defers a reload, layoutPass runs it
 * after its passes end.
 */
#include "platform/ui/CollectionView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/CollectionViewCell.h"

#include <algorithm>
#include <cmath>

namespace {
// Set on each header by the factory wrapper in registerHeader and read back by recycleHeader to
// find the header's queue.
const char* const HeaderIdentifierProperty = "collectionHeaderReuseIdentifier";
}

CollectionView::CollectionView(QWidget* parent)
    : ScrollView(parent) {
    setAlwaysBounceVertical(true);
}

CollectionView::~CollectionView() = default;

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    m_dataSource.set(dataSource);
    // Clearing m_loaded makes the next layoutContent reload instead of reusing sections built from
    // the previous data source.
    m_loaded = false;
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    m_delegate.set(delegate);
}

void CollectionView::setLayout(const CollectionViewFlowLayout& layout) {
    m_layout = layout;
    // Before the first load there is no geometry to redo; the first layoutContent loads with this
    // layout anyway.
    if (m_loaded)
        reloadData();
}

void CollectionView::registerCell(const QString& identifier,
                                  std::function<CollectionViewCell*()> factory) {
    m_cells.registerFactory(identifier, std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCell(const QString& identifier) {
    return m_cells.dequeue(identifier);
}

void CollectionView::registerHeader(const QString& identifier, std::function<QWidget*()> factory) {
    // A new header is labelled with its identifier so that it finds its queue when recycled.
    m_headerPool.registerFactory(identifier, [identifier, factory = std::move(factory)] {
        // A missing factory, or one that returns nullptr, yields nullptr and no property is set.
        QWidget* header = factory ? factory() : nullptr;
        if (header)
            header->setProperty(HeaderIdentifierProperty, identifier);
        return header;
    });
}

QWidget* CollectionView::dequeueReusableHeader(const QString& identifier) {
    return m_headerPool.dequeue(identifier);
}

void CollectionView::recycleHeader(QWidget* header) {
    if (header)
        m_headerPool.recycle(header, header->property(HeaderIdentifierProperty).toString());
}

int CollectionView::numberOfItems(int section) const {
    // Negative or out-of-range sections count as empty, so isValid rejects every path in them.
    return section >= 0 && section < numberOfSections() ? int(m_sections[section].items.size()) : 0;
}

bool CollectionView::isValid(const IndexPath& indexPath) const {
    return indexPath.row >= 0 && indexPath.row < numberOfItems(indexPath.section);
}

void CollectionView::rebuildGeometry() {
    m_sections.clear();
    CollectionViewDataSource* source = m_dataSource.get();
    // Negative counts from the data source are treated as zero; with no data source the grid has
    // no sections.
    const int sectionCount = source ? std::max(0, source->numberOfSections(this)) : 0;
    const QSizeF item = m_layout.itemSize;
    const QMarginsF inset = m_layout.sectionInset;
    const qreal available = width() - inset.left() - inset.right();
    // With width 320, insets of 10 on both sides, items 50 wide and interitem spacing 10:
    // available is 300, (300 + 10) / 60 floors to 5 per row, and the spacing below becomes (300 −
    // 250) / 4 = 12.5. Items then start at x 10, 72.5, 135, 197.5 and 260, and the last ends at
    // 310. At least one item per row is kept even when the view is narrower than one item.
    const int perRow =
        std::max(1, int(std::floor((available + m_layout.minimumInteritemSpacing) /
                                   (item.width() + m_layout.minimumInteritemSpacing))));
    // Full rows span the available width; every row uses the same spacing so columns line up.
    const qreal spacing = perRow > 1 ? (available - perRow * item.width()) / (perRow - 1) : 0;
    qreal y = 0;
    m_sections.resize(sectionCount);
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[s];
        section.top = y;
        section.headerHeight = m_layout.headerHeight;
        // Items start below the header band and the top inset.
        const qreal itemsTop = y + section.headerHeight + inset.top();
        const int count = std::max(0, source->numberOfItems(this, s));
        section.items.resize(count);
        for (int i = 0; i < count; ++i) {
            // Items fill rows left to right: with 5 per row, item 7 sits in row 1, column 2.
            const int row = i / perRow;
            const int column = i % perRow;
            section.items[i] =
                QRectF(inset.left() + column * (item.width() + spacing),
                       itemsTop + row * (item.height() + m_layout.minimumLineSpacing), item.width(),
                       item.height());
        }
        // Rounds up: 7 items at 5 per row make 2 rows, 2 × 50 + 1 × 10 = 110 high with line
        // spacing 10.
        const int rows = (count + perRow - 1) / perRow;
        const qreal itemsHeight =
            rows > 0 ? rows * item.height() + (rows - 1) * m_layout.minimumLineSpacing : 0;
        // An empty section still takes its header height plus both insets, and the next section
        // starts right at this bottom.
        y = itemsTop + itemsHeight + inset.bottom();
        section.bottom = y;
    }
    m_loaded = true;
    // The size change must not lay out half-updated maps.
    m_layoutGuard.hold([&] { setContentSize(QSizeF(width(), y)); });
}

void CollectionView::reloadData() {
    // A deferred reload is run later, from the end of layoutPass through takeDeferredReload.
    if (m_layoutGuard.deferReload())
        return;
    // All shown cells and headers go back to their pools first, so the layout pass below asks the
    // data source again for every visible item.
    m_cells.recycleVisible();
    m_visibleHeaders.recycleAll([this](QWidget* header) { recycleHeader(header); });
    rebuildGeometry();
    // erase returns the next iterator; paths beyond the new section or item counts are dropped
    // without telling the delegate or any cell.
    for (auto it = m_selected.begin(); it != m_selected.end();)
        it = isValid(*it) ? std::next(it) : m_selected.erase(it);
    // Runs before layoutPass, which takes the visible rectangle from contentOffset().
    LayoutGuard::pullOffsetIntoRange(*this);
    layoutPass();
}

QRectF CollectionView::rectForItem(const IndexPath& indexPath) const {
    return isValid(indexPath) ? m_sections[indexPath.section].items[indexPath.row] : QRectF();
}

QRectF CollectionView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections())
        return QRectF();
    // The header band spans the view's full width, not just the area between the insets.
    return QRectF(0, m_sections[section].top, width(), m_sections[section].headerHeight);
}

std::optional<IndexPath> CollectionView::indexPathForItemAt(const QPointF& contentPoint) const {
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section& section = m_sections[s];
        // Top is inclusive and bottom exclusive; a point in spacing, an inset or a header returns
        // no path.
        if (contentPoint.y() < section.top || contentPoint.y() >= section.bottom)
            continue;
        for (int i = 0; i < int(section.items.size()); ++i)
            if (section.items[i].contains(contentPoint))
                return IndexPath{s, i};
    }
    return std::nullopt;
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& indexPath) const {
    return m_cells.visibleCell(indexPath);
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    return m_cells.visiblePaths();
}

QWidget* CollectionView::headerView(int section) const {
    return m_visibleHeaders.view(section);
}

void CollectionView::setAllowsMultipleSelection(bool allows) {
    m_allowsMultipleSelection = allows;
    if (!allows && m_selected.size() > 1) {
        // The first path in m_selected's order stays. The loop walks a copy because deselectItem
        // erases from the set, and the delegate is not told.
        const IndexPath keep = *m_selected.begin();
        for (const IndexPath& path : std::set<IndexPath>(m_selected))
            if (path != keep)
                deselectItem(path);
    }
}

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return QList<IndexPath>(m_selected.begin(), m_selected.end());
}

void CollectionView::setCellSelected(const IndexPath& indexPath, bool selected) {
    if (CollectionViewCell* cell = cellForItem(indexPath))
        cell->setSelected(selected);
}

void CollectionView::selectItem(const IndexPath& indexPath) {
    if (!isValid(indexPath))
        return;
    // Walks a copy of the set since deselectItem erases from it; reselecting a selected path
    // leaves the set as it was and sets the cell selected again.
    if (!m_allowsMultipleSelection)
        for (const IndexPath& other : std::set<IndexPath>(m_selected))
            if (other != indexPath)
                deselectItem(other);
    m_selected.insert(indexPath);
    setCellSelected(indexPath, true);
}

void CollectionView::deselectItem(const IndexPath& indexPath) {
    // erase returns the count removed, so only a path that was selected touches its cell.
    if (m_selected.erase(indexPath))
        setCellSelected(indexPath, false);
}

void CollectionView::tapItem(const IndexPath& indexPath) {
    if (!m_allowsSelection || !isValid(indexPath))
        return;
    CollectionViewDelegate* delegate = m_delegate.get();
    // With multiple selection a tap toggles. With single selection, tapping the selected item
    // keeps it selected and reports didSelectItem again.
    if (m_allowsMultipleSelection && m_selected.count(indexPath)) {
        deselectItem(indexPath);
        if (delegate)
            delegate->didDeselectItem(this, indexPath);
        return;
    }
    if (!m_allowsMultipleSelection) {
        for (const IndexPath& other : std::set<IndexPath>(m_selected)) {
            if (other == indexPath)
                continue;
            deselectItem(other);
            if (delegate)
                delegate->didDeselectItem(this, other);
        }
    }
    selectItem(indexPath);
    // Read again because the didDeselectItem callbacks above run in between.
    if ((delegate = m_delegate.get()))
        delegate->didSelectItem(this, indexPath);
}

void CollectionView::handleTap(const QPointF& contentPoint) {
    // A point outside every item does nothing.
    if (const auto path = indexPathForItemAt(contentPoint))
        tapItem(*path);
}

void CollectionView::layoutContent() {
    if (m_layoutGuard.deferLayout())
        return;
    // The first layout with a data source loads; without one, nothing is shown until a data source
    // is set and a later layout runs.
    if (!m_loaded) {
        if (m_dataSource)
            reloadData();
        return;
    }
    // The rows depend on the width, so a resize reflows the items.
    if (!m_sections.empty() && qFuzzyIsNull(contentSize().width() - width())) {
        // rebuildGeometry sets the content width to the view width, so an equal width means only
        // the offset or height changed and placing views is enough.
        layoutPass();
        return;
    }
    reloadData();
}

void CollectionView::layoutPass() {
    while (m_layoutGuard.nextPass()) {
        // The visible rectangle is in content coordinates, matching the stored rectangles.
        const QRectF visible(contentOffset(), QSizeF(size()));
        std::set<IndexPath> wanted;
        std::set<int> wantedHeaders;
        for (int s = 0; s < numberOfSections(); ++s) {
            const Section& section = m_sections[s];
            if (section.bottom <= visible.top())
                continue;
            // Section tops only grow, so every later section is below the view too.
            if (section.top >= visible.bottom())
                break;
            if (rectForHeader(s).intersects(visible))
                wantedHeaders.insert(s);
            for (int i = 0; i < int(section.items.size()); ++i) {
                // Items are stored row by row with growing tops, so the first one below the view
                // ends the scan of its section.
                if (section.items[i].top() >= visible.bottom())
                    break;
                if (section.items[i].intersects(visible))
                    wanted.insert(IndexPath{s, i});
            }
        }
        // Views that left the view go back to their pools before any new ones are requested, so
        // the data source's dequeue calls below can reuse them.
        m_cells.keepOnly(wanted);
        m_visibleHeaders.keepOnly(wantedHeaders,
                                  [this](QWidget* header) { recycleHeader(header); });
        CollectionViewDataSource* source = m_dataSource.get();
        m_visibleHeaders.show(
            wantedHeaders, contentView(),
            [&](int s) { return source ? source->viewForHeader(this, s) : nullptr; },
            [this](int s) { return rectForHeader(s); });
        for (const IndexPath& path : wanted) {
            // toAlignedRect rounds outward: an item from x 72.5 to 122.5 gets pixels 72 to 123,
            // width 51.
            const QRect frame = rectForItem(path).toAlignedRect();
            // A cell already shown for this path is only moved to its frame.
            if (m_cells.moveVisible(path, frame))
                continue;
            if (!source)
                break;
            CollectionViewCell* cell = source->cellForItem(this, path);
            // A null cell is logged and its slot stays empty until a later pass.
            if (!cell) {
                SPWLogError(QStringLiteral("No cell for item %1 of section %2")
                                .arg(path.row)
                                .arg(path.section));
                continue;
            }
            // A reused cell takes the selection state kept in m_selected.
            const bool selected = m_selected.count(path) > 0;
            if (m_cells.show(path, cell, contentView(), frame, selected))
                if (CollectionViewDelegate* delegate = m_delegate.get())
                    delegate->willDisplayCell(this, cell, path);
            // Once a reload is pending, the remaining items are not built; takeDeferredReload
            // below runs that reload.
            if (m_layoutGuard.isReloadPending())
                break;
        }
        m_cells.finishPass();
    }
    if (m_layoutGuard.takeDeferredReload())
        reloadData();
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
