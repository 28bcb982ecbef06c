#include "platform/ui/ScreenMetrics.h"

namespace {
const QSizeF defaultSize(375, 667);
constexpr qreal defaultScale = 2.0;

QSizeF currentSize = defaultSize;
qreal currentScale = defaultScale;
} // namespace

QSizeF ScreenMetrics::size() {
    return currentSize;
}

qreal ScreenMetrics::scale() {
    return currentScale;
}

void ScreenMetrics::setSize(const QSizeF& points) {
    currentSize = points;
}

void ScreenMetrics::setScale(qreal scale) {
    currentScale = scale > 0 ? scale : defaultScale;
}

void ScreenMetrics::reset() {
    currentSize = defaultSize;
    currentScale = defaultScale;
}
