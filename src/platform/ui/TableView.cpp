/*
 * Lays out sectioned rows in a scroll view and shows only what falls in the viewport.
 * rebuildGeometry() asks the data source and delegate for counts and heights and stores each
 * section's tops and heights. layoutPass() reads those maps and the content offset to choose the
 * visible rows, headers and footers, dropping the rest and asking the data source for new cells.
 * m_layoutGuard holds back a reload asked for during layout until the passes end. One row at most
 * is selected, kept as an index path, so a cell that scrolls out and back in is shown selected
 * again.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/ViewGeometry.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <set>

namespace {
// Pool identifier of the views made from a plain header or footer title.
constexpr QLatin1StringView TitleViewIdentifier{"TableView.title"};

// The first row whose bottom lies below y.
int firstRowEndingAfter(const std::vector<qreal>& tops, const std::vector<qreal>& heights,
                        qreal y) {
    // tops ascend, so upper_bound minus one is the last row starting at or before y; the loop then
    // skips rows already ended by y, zero-height ones included. With tops {0, 40, 80}, heights
    // {40, 0, 40} and y = 40 it lands on 1 and steps to 2. Without rows, or past the last, the
    // result equals the row count.
    auto it = std::upper_bound(tops.begin(), tops.end(), y);
    int index = int(it - tops.begin()) - 1;
    index = std::max(index, 0);
    while (index < int(tops.size()) && tops[index] + heights[index] <= y)
        ++index;
    return index;
}
} // namespace

TableView::TableView(QWidget* parent)
    : ScrollView(parent) {
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource) {
    m_dataSource.set(dataSource);
    // Not loaded makes the next layoutContent() reload from scratch.
    m_loaded = false;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_delegate.set(delegate);
    m_loaded = false;
}

void TableView::setTableHeaderView(QWidget* view) {
    // A replaced header is hidden but stays a child of the content view.
    if (m_tableHeaderView && m_tableHeaderView != view)
        m_tableHeaderView->hide();
    m_tableHeaderView = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    // Reloaded so the sections move to make room for the new header's height.
    if (m_loaded)
        reloadData();
}

void TableView::setTableFooterView(QWidget* view) {
    if (m_tableFooterView && m_tableFooterView != view)
        m_tableFooterView->hide();
    m_tableFooterView = view;
    if (view) {
        view->setParent(contentView());
        view->show();
    }
    if (m_loaded)
        reloadData();
}

TableViewCell* TableView::dequeueReusableCell(const QString& identifier) {
    return m_cells.dequeue(identifier);
}

void TableView::registerCell(const QString& identifier, std::function<TableViewCell*()> factory) {
    m_cells.registerFactory(identifier, std::move(factory));
}

TableViewHeaderFooterView* TableView::dequeueReusableHeaderFooterView(const QString& identifier) {
    if (TableViewHeaderFooterView* view = m_headerFooterPool.dequeue(identifier))
        return view;
    // With the pool empty, a new view is made, already a child of the content view.
    return new TableViewHeaderFooterView(identifier, contentView());
}

void TableView::registerHeaderFooterView(const QString& identifier,
                                         std::function<TableViewHeaderFooterView*()> factory) {
    m_headerFooterPool.registerFactory(identifier, std::move(factory));
}

void TableView::recycleSupplementary(QWidget* view) {
    // Only header-footer views go back to the pool; any other widget, such as a delegate's own
    // view, is merely hidden.
    if (auto* reusable = qobject_cast<TableViewHeaderFooterView*>(view))
        m_headerFooterPool.recycle(reusable);
    else if (view)
        view->hide();
}

int TableView::numberOfRows(int section) const {
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    return int(m_sections[section].rowTops.size());
}

bool TableView::isValid(const IndexPath& indexPath) const {
    return indexPath.section >= 0 && indexPath.section < int(m_sections.size()) &&
           indexPath.row >= 0 && indexPath.row < numberOfRows(indexPath.section);
}

void TableView::rebuildGeometry() {
    m_sections.clear();
    TableViewDataSource* source = m_dataSource.get();
    TableViewDelegate* delegate = m_delegate.get();
    qreal y = m_tableHeaderView ? ViewGeometry::height(m_tableHeaderView) : 0;
    // A negative count counts as zero, and without a data source there are no sections, so source
    // is never null inside the loop.
    const int sectionCount = source ? std::max(0, source->numberOfSections(this)) : 0;
    m_sections.resize(sectionCount);
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[s];
        section.top = y;
        qreal header =
            delegate ? delegate->heightForHeader(this, s) : TableViewDelegate::AutomaticDimension;
        // A negative height means automatic: a header gets m_sectionHeaderHeight only when it has
        // a title, otherwise nothing; rows take m_rowHeight, and footers work like headers.
        if (header < 0)
            header = source->titleForHeader(this, s).isEmpty() ? 0 : m_sectionHeaderHeight;
        section.headerHeight = header;
        y += header;
        const int rows = std::max(0, source->numberOfRows(this, s));
        section.rowTops.resize(rows);
        section.rowHeights.resize(rows);
        for (int r = 0; r < rows; ++r) {
            qreal height = delegate ? delegate->heightForRow(this, IndexPath{s, r})
                                    : TableViewDelegate::AutomaticDimension;
            if (height < 0)
                height = m_rowHeight;
            // Example: a 60-point table header and a section header of 28 put that section's first
            // row at 88 and, with rows of 44, the second at 132.
            section.rowTops[r] = y;
            section.rowHeights[r] = height;
            y += height;
        }
        qreal footer =
            delegate ? delegate->heightForFooter(this, s) : TableViewDelegate::AutomaticDimension;
        if (footer < 0)
            footer = source->titleForFooter(this, s).isEmpty() ? 0 : m_sectionFooterHeight;
        section.footerTop = y;
        section.footerHeight = footer;
        y += footer;
        section.bottom = y;
    }
    if (m_tableFooterView)
        y += ViewGeometry::height(m_tableFooterView);
    m_loaded = true;
    // The size change must not lay out half-updated maps.
    m_layoutGuard.hold([&] { setContentSize(QSizeF(width(), y)); });
}

void TableView::reloadData() {
    // During layout the guard records the reload instead, and layoutPass() runs it when its passes
    // finish.
    if (m_layoutGuard.deferReload())
        return;
    // Visible cells and supplementary views are recycled while their index paths still match the
    // old maps; the selection is dropped as well.
    m_cells.recycleVisible();
    const auto recycle = [this](QWidget* view) { recycleSupplementary(view); };
    m_visibleHeaders.recycleAll(recycle);
    m_visibleFooters.recycleAll(recycle);
    m_selected.reset();
    rebuildGeometry();
    // The content may have shrunk, so the offset is pulled back into range before laying out.
    LayoutGuard::pullOffsetIntoRange(*this);
    layoutPass();
}

void TableView::deleteRows(const QList<IndexPath>& indexPaths, bool animated) {
    Q_UNUSED(animated);
    TableViewDataSource* source = m_dataSource.get();
    // Inside a layout pass, without a data source or before the first load, a full reload stands
    // in for the deletion.
    if (m_layoutGuard.isLayingOut() || !source || !m_loaded) {
        reloadData();
        return;
    }
    std::set<IndexPath> removed(indexPaths.begin(), indexPaths.end());
    bool consistent = source->numberOfSections(this) == numberOfSections();
    for (int s = 0; consistent && s < numberOfSections(); ++s) {
        const auto gone = std::count_if(removed.begin(), removed.end(), [&](const IndexPath& p) {
            return p.section == s && p.row >= 0 && p.row < numberOfRows(s);
        });
        // The data source must already give the new counts: a section of 5 rows losing rows 1 and
        // 3 must report 3. Paths outside the rows are not counted, and the set drops duplicates.
        consistent = source->numberOfRows(this, s) == numberOfRows(s) - int(gone);
    }
    if (!consistent) {
        SPWLogError("Rows deleted without matching counts from the data source; reloading");
        reloadData();
        return;
    }
    // Where a remaining row moves to; nothing for a removed one.
    auto shifted = [&](const IndexPath& path) -> std::optional<IndexPath> {
        if (removed.count(path))
            return std::nullopt;
        const auto below = std::count_if(removed.begin(), removed.end(), [&](const IndexPath& p) {
            return p.section == path.section && p.row < path.row;
        });
        // In that example row 4 moves to 2 and row 2 to 1.
        return IndexPath{path.section, path.row - int(below)};
    };
    // Visible cells are renamed in place rather than recycled; a deleted selected row leaves no
    // selection.
    m_cells.remapVisible(shifted);
    if (m_selected)
        m_selected = shifted(*m_selected);
    rebuildGeometry();
    LayoutGuard::pullOffsetIntoRange(*this);
    layoutPass();
}

QRectF TableView::rectForRow(const IndexPath& indexPath) const {
    if (!isValid(indexPath))
        return QRectF();
    const Section& section = m_sections[indexPath.section];
    // Rows span the table's whole width; an invalid path gives a null rect.
    return QRectF(0, section.rowTops[indexPath.row], width(), section.rowHeights[indexPath.row]);
}

QRectF TableView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections())
        return QRectF();
    return QRectF(0, m_sections[section].top, width(), m_sections[section].headerHeight);
}

QRectF TableView::rectForFooter(int section) const {
    if (section < 0 || section >= numberOfSections())
        return QRectF();
    return QRectF(0, m_sections[section].footerTop, width(), m_sections[section].footerHeight);
}

std::optional<IndexPath> TableView::indexPathForRowAt(const QPointF& contentPoint) const {
    const qreal y = contentPoint.y();
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section& section = m_sections[s];
        if (y < section.top || y >= section.bottom)
            continue;
        // A point in a section's header or footer band, or on a zero-height row, finds no row.
        const int row = firstRowEndingAfter(section.rowTops, section.rowHeights, y);
        if (row < int(section.rowTops.size()) && section.rowTops[row] <= y &&
            section.rowHeights[row] > 0)
            return IndexPath{s, row};
        return std::nullopt;
    }
    return std::nullopt;
}

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const {
    return m_cells.visibleCell(indexPath);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    return m_cells.visiblePath(cell);
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    return m_cells.visiblePaths();
}

QList<TableViewCell*> TableView::visibleCells() const {
    return m_cells.visibleCells();
}

QWidget* TableView::headerView(int section) const {
    return m_visibleHeaders.view(section);
}

QWidget* TableView::footerView(int section) const {
    return m_visibleFooters.view(section);
}

void TableView::selectRow(const IndexPath& indexPath, bool animated) {
    if (!isValid(indexPath))
        return;
    if (m_selected && *m_selected != indexPath)
        deselectRow(*m_selected, animated);
    m_selected = indexPath;
    // A row off screen has no cell; layoutPass() shows it selected when it comes into view.
    if (TableViewCell* cell = cellForRow(indexPath))
        cell->setSelected(true, animated);
}

void TableView::deselectRow(const IndexPath& indexPath, bool animated) {
    // Only the selected path can be deselected; any other path is ignored.
    if (m_selected != indexPath)
        return;
    m_selected.reset();
    if (TableViewCell* cell = cellForRow(indexPath))
        cell->setSelected(false, animated);
}

void TableView::scrollToRow(const IndexPath& indexPath, bool animated) {
    if (!isValid(indexPath))
        return;
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    // The row's top goes to the viewport's top as far as the offset range allows: a row at 500
    // with a maximum offset of 300 scrolls to 300. std::max keeps the range valid when the content
    // is shorter than the view.
    const qreal y = std::clamp(rectForRow(indexPath).top(), low.y(), std::max(low.y(), high.y()));
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

void TableView::tapRow(const IndexPath& indexPath) {
    if (!m_allowsSelection || !isValid(indexPath))
        return;
    // Unlike selectRow(), a tap tells the delegate; tapping the row already selected reports
    // didSelectRow again with no deselect.
    if (m_selected && *m_selected != indexPath) {
        const IndexPath previous = *m_selected;
        deselectRow(previous);
        if (TableViewDelegate* delegate = m_delegate.get())
            delegate->didDeselectRow(this, previous);
    }
    selectRow(indexPath);
    if (TableViewDelegate* delegate = m_delegate.get())
        delegate->didSelectRow(this, indexPath);
}

void TableView::tapHeader(int section) {
    // A zero-height header, or a section out of range whose rect is null, is not tappable.
    if (TableViewDelegate* delegate = m_delegate.get();
        delegate && rectForHeader(section).height() > 0)
        delegate->didTapHeader(this, section);
}

void TableView::tapFooter(int section) {
    if (TableViewDelegate* delegate = m_delegate.get();
        delegate && rectForFooter(section).height() > 0)
        delegate->didTapFooter(this, section);
}

void TableView::handleTap(const QPointF& contentPoint) {
    // Headers and footers are tried before rows, as they lie over them; the first section whose
    // header or footer holds the point wins.
    for (int s = 0; s < numberOfSections(); ++s) {
        if (rectForHeader(s).contains(contentPoint))
            return tapHeader(s);
        if (rectForFooter(s).contains(contentPoint))
            return tapFooter(s);
    }
    if (const auto path = indexPathForRowAt(contentPoint))
        tapRow(*path);
}

QWidget* TableView::makeSupplementary(int section, bool header) {
    TableViewDelegate* delegate = m_delegate.get();
    QWidget* view = nullptr;
    // The delegate's own view comes first, then a pooled title view; with neither, nullptr, and
    // nothing is shown there.
    if (delegate)
        view = header ? delegate->viewForHeader(this, section)
                      : delegate->viewForFooter(this, section);
    if (!view) {
        TableViewDataSource* source = m_dataSource.get();
        const QString title = !source  ? QString()
                              : header ? source->titleForHeader(this, section)
                                       : source->titleForFooter(this, section);
        if (title.isEmpty())
            return nullptr;
        auto* titleView = dequeueReusableHeaderFooterView(TitleViewIdentifier);
        titleView->textLabel()->setText(title);
        view = titleView;
    }
    if (view->parentWidget() != contentView())
        view->setParent(contentView());
    return view;
}

void TableView::layoutContent() {
    if (m_layoutGuard.deferLayout())
        return;
    // Before the first load, a reload lays out on its own; without a data source nothing is shown.
    if (!m_loaded) {
        if (m_dataSource)
            reloadData();
        return;
    }
    layoutPass();
}

void TableView::layoutPass() {
    // Passes repeat while the guard asks for another.
    while (m_layoutGuard.nextPass()) {
        const int w = width();
        const qreal top = contentOffset().y();
        const qreal bottom = top + height();
        // Zero-height items are never in view; the viewport runs from top up to, but not
        // including, bottom.
        auto inView = [&](qreal y, qreal h) { return h > 0 && y < bottom && y + h > top; };

        if (m_tableHeaderView)
            ViewGeometry::setFrame(m_tableHeaderView,
                                   QRectF(0, 0, w, ViewGeometry::height(m_tableHeaderView)));
        if (m_tableFooterView) {
            const qreal footer = ViewGeometry::height(m_tableFooterView);
            ViewGeometry::setFrame(m_tableFooterView,
                                   QRectF(0, contentSize().height() - footer, w, footer));
        }

        std::set<IndexPath> wanted;
        std::set<int> wantedHeaders;
        std::set<int> wantedFooters;
        for (int s = 0; s < numberOfSections(); ++s) {
            const Section& section = m_sections[s];
            // Sections lie in order, so those above the viewport are skipped and the first one
            // below it ends the scan.
            if (section.bottom <= top)
                continue;
            if (section.top >= bottom)
                break;
            if (inView(section.top, section.headerHeight))
                wantedHeaders.insert(s);
            if (inView(section.footerTop, section.footerHeight))
                wantedFooters.insert(s);
            const int rows = int(section.rowTops.size());
            for (int r = firstRowEndingAfter(section.rowTops, section.rowHeights, top);
                 r < rows && section.rowTops[r] < bottom; ++r)
                if (section.rowHeights[r] > 0)
                    wanted.insert(IndexPath{s, r});
        }

        // Everything outside the wanted sets is dropped here, before any new cell is asked for.
        m_cells.keepOnly(wanted);
        const auto recycle = [this](QWidget* view) { recycleSupplementary(view); };
        m_visibleHeaders.keepOnly(wantedHeaders, recycle);
        m_visibleFooters.keepOnly(wantedFooters, recycle);

        // Headers lie over the rows they head.
        m_visibleHeaders.show(
            wantedHeaders, contentView(), [this](int s) { return makeSupplementary(s, true); },
            [this](int s) { return rectForHeader(s); }, true);
        m_visibleFooters.show(
            wantedFooters, contentView(), [this](int s) { return makeSupplementary(s, false); },
            [this](int s) { return rectForFooter(s); });

        TableViewDataSource* source = m_dataSource.get();
        for (const IndexPath& path : wanted) {
            const QRect frame = rectForRow(path).toAlignedRect();
            // A cell already shown for the path is only moved to its frame.
            if (m_cells.moveVisible(path, frame))
                continue;
            if (!source)
                break;
            TableViewCell* cell = source->cellForRow(this, path);
            // A missing cell is logged and its row left empty.
            if (!cell) {
                SPWLogError(QStringLiteral("No cell for row %1 of section %2")
                                .arg(path.row)
                                .arg(path.section));
                continue;
            }
            // The cell takes the selected state of its path; willDisplayCell is called only when
            // show() answers true.
            if (m_cells.show(path, cell, contentView(), frame, m_selected == path))
                if (TableViewDelegate* delegate = m_delegate.get())
                    delegate->willDisplayCell(this, cell, path);
            // A reload asked for by a data source or delegate call during the pass stops cell
            // creation from the stale maps.
            if (m_layoutGuard.isReloadPending())
                break;
        }
        m_cells.finishPass();
    }
    // A reload deferred during the passes runs once they are done.
    if (m_layoutGuard.takeDeferredReload())
        reloadData();
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
