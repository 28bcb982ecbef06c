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
    // The phone's device pixels per point: what sizes computed for the phone (uploads, cuts)
    // are reckoned in.
    static qreal scale();
    // Device pixels per point of the display the app draws on (the screen's device pixel ratio
    // unless fixed): artwork is rendered at this ratio, never larger than it is shown.
    static qreal pixelRatio();
    // Fixes the pixel ratio (pictures of screens at the phone's scale); 0 follows the screen.
    static void setPixelRatio(qreal ratio);

    static void setSize(const QSizeF& points);
    static void setScale(qreal scale);
    // Back to the 375 × 667 point phone at scale 2.
    static void reset();
};
