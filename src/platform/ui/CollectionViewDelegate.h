#pragma once

#include "platform/ui/IndexPath.h"

class CollectionView;
class CollectionViewCell;

// Optional behaviour of a collection view; the user's taps only, never selection made in code.
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    virtual void willDisplayCell(CollectionView*, CollectionViewCell*, const IndexPath&) {}
    virtual void didSelectItem(CollectionView*, const IndexPath&) {}
    virtual void didDeselectItem(CollectionView*, const IndexPath&) {}
};
