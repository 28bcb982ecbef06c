/*
 * Holds the logical phone screen in file-local state that every caller shares. Size and scale
 * start as the default phone and change only through the setters and reset(). The pixel ratio
 * follows the application's screen unless a positive ratio has been fixed.
 */
#include "platform/ui/ScreenMetrics.h"

#include <QGuiApplication>

namespace {
const QSizeF defaultSize(375, 667);
constexpr qreal defaultScale = 2.0;

QSizeF currentSize = defaultSize;
qreal currentScale = defaultScale;
qreal fixedPixelRatio = 0;
} // namespace

QSizeF ScreenMetrics::size() {
    return currentSize;
}

qreal ScreenMetrics::scale() {
    return currentScale;
}

qreal ScreenMetrics::pixelRatio() {
    if (fixedPixelRatio > 0)
        return fixedPixelRatio;
    // Without a QGuiApplication there is no screen to ask, so the ratio is 1.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

void ScreenMetrics::setPixelRatio(qreal ratio) {
    // Any non-positive ratio is stored as 0, which means "follow the screen".
    fixedPixelRatio = ratio > 0 ? ratio : 0;
}

void ScreenMetrics::setSize(const QSizeF& points) {
    currentSize = points;
}

void ScreenMetrics::setScale(qreal scale) {
    // A non-positive scale falls back to 2 instead of being stored.
    currentScale = scale > 0 ? scale : defaultScale;
}

// A fixed pixel ratio is left as it is.
void ScreenMetrics::reset() {
    currentSize = defaultSize;
    currentScale = defaultScale;
}
