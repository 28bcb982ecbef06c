#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/LayoutGuard.h"
#include "platform/ui/ReusableCellPool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SectionViews.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/WeakDelegate.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class TableViewCell;
class TableViewHeaderFooterView;

// A vertical list of sections and rows. Only the rows in view are built; a row that leaves the
// view goes back to a pool by its cell's reuse identifier and comes out of dequeueReusableCell()
// cleared by prepareForReuse(). Data source and delegate are not owned.
class TableView : public ScrollView {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource);
    void setDelegate(TableViewDelegate* delegate);

    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height) { m_rowHeight = height; }
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height) { m_sectionHeaderHeight = height; }
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height) { m_sectionFooterHeight = height; }

    // Views above all sections and below them; the table takes them over and keeps their height.
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeaderView; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooterView; }

    // A cell from the pool (prepared for reuse), else one made by the factory registered for the
    // identifier, else nullptr.
    TableViewCell* dequeueReusableCell(const QString& identifier);
    void registerCell(const QString& identifier, std::function<TableViewCell*()> factory);
    // A header or footer view from the pool, else one made by the factory registered for the
    // identifier, else a new standard one with the identifier.
    TableViewHeaderFooterView* dequeueReusableHeaderFooterView(const QString& identifier);
    void registerHeaderFooterView(const QString& identifier,
                                  std::function<TableViewHeaderFooterView*()> factory);

    // Asks the data source for everything again. Clears the selection.
    void reloadData();
    // Removes rows the data source has already dropped; the rows below move up and keep their
    // cells. When the data source's counts do not match, the table reloads instead.
    void deleteRows(const QList<IndexPath>& indexPaths, bool animated = false);

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    QRectF rectForRow(const IndexPath& indexPath) const;
    QRectF rectForHeader(int section) const;
    QRectF rectForFooter(int section) const;
    std::optional<IndexPath> indexPathForRowAt(const QPointF& contentPoint) const;

    TableViewCell* cellForRow(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    QList<TableViewCell*> visibleCells() const;
    QWidget* headerView(int section) const;
    QWidget* footerView(int section) const;

    // Selection stays until deselected. Selecting in code does not call the delegate.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRow(const IndexPath& indexPath, bool animated = false);
    void deselectRow(const IndexPath& indexPath, bool animated = false);

    void scrollToRow(const IndexPath& indexPath, bool animated = false);

    // Taps as the user makes them (tests call these; mouse taps arrive through them too).
    void tapRow(const IndexPath& indexPath);
    void tapHeader(int section);
    void tapFooter(int section);

protected:
    void layoutContent() override;
    void handleTap(const QPointF& contentPoint) override;

private:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        std::vector<qreal> rowTops;
        std::vector<qreal> rowHeights;
        qreal footerTop = 0;
        qreal footerHeight = 0;
        qreal bottom = 0;
    };

    void rebuildGeometry();
    void recycleSupplementary(QWidget* view);
    QWidget* makeSupplementary(int section, bool header);
    void layoutPass();
    bool isValid(const IndexPath& indexPath) const;

    WeakDelegate<TableViewDataSource> m_dataSource;
    WeakDelegate<TableViewDelegate> m_delegate;
    qreal m_rowHeight = 44;
    qreal m_sectionHeaderHeight = 28;
    qreal m_sectionFooterHeight = 28;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    std::vector<Section> m_sections;
    bool m_loaded = false;

    ReusableCellPool<TableViewCell> m_cells;
    // Only its queues are used: headers and footers in view may be any widget a delegate made.
    ReusableCellPool<TableViewHeaderFooterView> m_headerFooterPool;
    SectionViews m_visibleHeaders;
    SectionViews m_visibleFooters;

    std::optional<IndexPath> m_selected;
    bool m_allowsSelection = true;
    LayoutGuard m_layoutGuard;
};
