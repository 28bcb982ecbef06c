#pragma once

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class CollectionView;

// A staff page of one class: a grid of the class's children, filling the page, below one header
// about the class that the page builds anew after each load (the director's class page, the
// teacher's home). The page lays the grid out and fills its tiles; the header rides on top of
// the grid's content.
class SPWClassGridViewController : public ViewController,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegate {
    Q_OBJECT
public:
    ~SPWClassGridViewController() override;

    CollectionView* collectionView() const;
    // Nullptr until the first successful load.
    QWidget* header() const;

    // CollectionViewDataSource
    QWidget* viewForHeader(CollectionView* collectionView, int section) override;

protected:
    // Tiles and the header's container are registered under `cellIdentifier`.
    explicit SPWClassGridViewController(const QString& cellIdentifier, QObject* parent = nullptr);

    QWidget* createView() override;
    void viewDidLayoutSubviews() override;
    // Sets the grid's frame and flow layout (the header's height included).
    virtual void layoutPage() = 0;

    const QString m_cellIdentifier;
    QPointer<CollectionView> m_collectionView;
    QPointer<QWidget> m_header;
};
