/*
 * Maps a screen's pixel size and scale onto the class numbers listed in the header by exact
 * comparison, falling back to 0.
 */
#include "widgets/Resolutions.h"

#include "platform/ui/ScreenMetrics.h"

namespace Resolutions {

unsigned resolution() {
    // The app only runs as a phone.
    return resolution(ScreenMetrics::scale(), ScreenMetrics::size(), true);
}

unsigned resolution(qreal scale, const QSizeF& points, bool phoneIdiom) {
    // The comparisons are exact on the products. For example, 375×667 points at scale 2 gives
    // 1334×750, which is class 4.
    const qreal h = points.height() * scale;
    const qreal w = points.width() * scale;
    // is accepts a pixel size in either orientation.
    const auto is = [&](qreal a, qreal b) { return (h == a && w == b) || (h == b && w == a); };
    if (!phoneIdiom) {
        if (scale == 2.0 && h == 2048)
            return 7;
        if (scale == 1.0 && h == 1024)
            return 6;
        return 0;
    }
    if (scale == 3.0 && is(2208, 1242))
        return 5;
    if (scale == 2.0 && is(960, 640))
        return 2;
    if (scale == 2.0 && is(1136, 640))
        return 3;
    if (scale == 2.0 && is(1334, 750))
        return 4;
    // Class 1 tests the height only, in one orientation.
    if (scale == 1.0 && h == 480)
        return 1;
    return 0;
}

} // namespace Resolutions
