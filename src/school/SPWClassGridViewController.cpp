/*
 * Implements the base shared by the staff class pages. It creates the page with the children grid,
 * passes header requests to SPWClassGrid, and calls the subclass's layoutPage when the view is
 * created and each time it is laid out again. The header widget is built by the subclass; this
 * base only hands it to the grid and deletes it when it is left without a parent.
 */
#include "school/SPWClassGridViewController.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "school/SPWClassGrid.h"

SPWClassGridViewController::SPWClassGridViewController(const QString& cellIdentifier,
                                                       QObject* parent)
    : ViewController(parent)
    , m_cellIdentifier(cellIdentifier) {
}

SPWClassGridViewController::~SPWClassGridViewController() {
    // A header taken off the screen, or never placed on it, belongs to nobody else.
    if (m_header && !m_header->parent())
        delete m_header;
}

CollectionView* SPWClassGridViewController::collectionView() const {
    return m_collectionView;
}

QWidget* SPWClassGridViewController::header() const {
    return m_header;
}

QWidget* SPWClassGridViewController::createView() {
    auto* view = new QWidget;
    setUpPage(view, Qt::white);
    // The controller serves as both the grid's data source and its delegate, and layoutPage runs
    // right away so the grid has a frame before it is first shown.
    m_collectionView = SPWClassGrid::make(view, m_cellIdentifier, this, this);
    layoutPage();
    return view;
}

void SPWClassGridViewController::viewDidLayoutSubviews() {
    layoutPage();
}

QWidget* SPWClassGridViewController::viewForHeader(CollectionView* collectionView, int) {
    // m_header is passed as it stands, so the grid gets a bare container until the subclass has
    // built a header.
    return SPWClassGrid::headerView(collectionView, m_cellIdentifier, m_header);
}
