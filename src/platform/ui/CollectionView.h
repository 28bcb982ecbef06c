#pragma once

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/LayoutGuard.h"
#include "platform/ui/ReusableCellPool.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SectionViews.h"
#include "platform/ui/WeakDelegate.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <set>
#include <vector>

class CollectionViewCell;

// A vertically scrolling grid in a flow layout. Only the items in view are built; cells and
// headers are pooled by reuse identifier. Data source and delegate are not owned.
class CollectionView : public ScrollView {
    Q_OBJECT
public:
    explicit CollectionView(QWidget* parent = nullptr);
    ~CollectionView() override;

    void setDataSource(CollectionViewDataSource* dataSource);
    void setDelegate(CollectionViewDelegate* delegate);
    const CollectionViewFlowLayout& layout() const { return m_layout; }
    void setLayout(const CollectionViewFlowLayout& layout);

    void registerCell(const QString& identifier, std::function<CollectionViewCell*()> factory);
    // A pooled cell prepared for reuse, or a new one from the registered factory (nullptr when
    // none is registered).
    CollectionViewCell* dequeueReusableCell(const QString& identifier);
    void registerHeader(const QString& identifier, std::function<QWidget*()> factory);
    QWidget* dequeueReusableHeader(const QString& identifier);

    // Asks the data source again; selected items that no longer exist are dropped.
    void reloadData();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfItems(int section) const;
    QRectF rectForItem(const IndexPath& indexPath) const;
    QRectF rectForHeader(int section) const;
    std::optional<IndexPath> indexPathForItemAt(const QPointF& contentPoint) const;
    CollectionViewCell* cellForItem(const IndexPath& indexPath) const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    QWidget* headerView(int section) const;

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows);
    QList<IndexPath> indexPathsForSelectedItems() const;
    // In code: the delegate is not told.
    void selectItem(const IndexPath& indexPath);
    void deselectItem(const IndexPath& indexPath);
    // As the user taps (tests call it; mouse taps arrive through it): the delegate is told.
    void tapItem(const IndexPath& indexPath);

protected:
    void layoutContent() override;
    void handleTap(const QPointF& contentPoint) override;

private:
    struct Section {
        qreal top = 0;
        qreal headerHeight = 0;
        std::vector<QRectF> items;
        qreal bottom = 0;
    };

    void rebuildGeometry();
    void layoutPass();
    void recycleHeader(QWidget* header);
    bool isValid(const IndexPath& indexPath) const;
    void setCellSelected(const IndexPath& indexPath, bool selected);

    WeakDelegate<CollectionViewDataSource> m_dataSource;
    WeakDelegate<CollectionViewDelegate> m_delegate;
    CollectionViewFlowLayout m_layout;
    std::vector<Section> m_sections;
    bool m_loaded = false;
    LayoutGuard m_layoutGuard;

    ReusableCellPool<CollectionViewCell> m_cells;
    // Headers are plain widgets: their reuse identifier is kept in a property.
    ReusableCellPool<QWidget> m_headerPool;
    SectionViews m_visibleHeaders;

    std::set<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
};
