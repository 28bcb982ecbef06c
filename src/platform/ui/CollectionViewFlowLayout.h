#pragma once

#include <QMarginsF>
#include <QSizeF>

// How a collection view lays out each section: a header band across the full width, then items
// of one size in rows from left to right, spread so that each full row spans the section's width
// between its insets.
struct CollectionViewFlowLayout {
    QSizeF itemSize{50, 50};
    qreal minimumLineSpacing = 10;
    qreal minimumInteritemSpacing = 10;
    QMarginsF sectionInset;
    qreal headerHeight = 0;
};
