#pragma once

#include <QSizeF>

// The logical screen the app lays itself out for, in points. Screens never ask QScreen: a
// desktop or the offscreen platform reports whatever its display is, while the layouts are
// written for a phone of this size. Tests change it to lay a screen out for another phone.
class ScreenMetrics {
public:
    static QSizeF size();
    static qreal width() { return size().width(); }
    static qreal height() { return size().height(); }
    // Device pixels per point; images are rendered at this scale.
    static qreal scale();

    static void setSize(const QSizeF& points);
    static void setScale(qreal scale);
    // Back to the 375 × 667 point phone at scale 2.
    static void reset();
};
