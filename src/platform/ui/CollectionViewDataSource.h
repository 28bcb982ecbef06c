#pragma once

#include "platform/ui/IndexPath.h"

class CollectionView;
class CollectionViewCell;
class QWidget;

// What a collection view shows. Cells come from dequeueReusableCell() with a registered factory.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView*) { return 1; }
    virtual int numberOfItems(CollectionView* collectionView, int section) = 0;
    virtual CollectionViewCell* cellForItem(CollectionView* collectionView,
                                            const IndexPath& indexPath) = 0;
    // The section's header when the layout gives headers a height; dequeue it with
    // dequeueReusableHeader() so that it can be reused.
    virtual QWidget* viewForHeader(CollectionView*, int /*section*/) { return nullptr; }
};
