/*
 * Frame helpers for code-built layouts. The origin and size helpers read the whole ViewGeometry
 * frame, change one part, and write it back, so the other part stays. Other functions remove all
 * children, round and border a view through ViewGeometry, and render a view into an image at the
 * screen scale.
 */
#include "widgets/SPWFrame.h"

#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"

#include <QPainter>
#include <QWidget>

namespace SPWFrame {

QPointF origin(const QWidget* view) {
    return ViewGeometry::frame(view).topLeft();
}

void setOrigin(QWidget* view, const QPointF& origin) {
    QRectF frame = ViewGeometry::frame(view);
    frame.moveTopLeft(origin);
    ViewGeometry::setFrame(view, frame);
}

QSizeF size(const QWidget* view) {
    return ViewGeometry::frame(view).size();
}

void setSize(QWidget* view, const QSizeF& size) {
    QRectF frame = ViewGeometry::frame(view);
    frame.setSize(size);
    ViewGeometry::setFrame(view, frame);
}

void spw_removeAllSubViews(QWidget* view) {
    // Read the children afresh after every removal: a child's destruction may add or remove
    // others.
    for (;;) {
        const QList<QWidget*> children =
            view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (children.isEmpty())
            return;
        // Deleting a child takes it out of the view's children, so the loop ends once none is
        // left.
        delete children.first();
    }
}

void spw_setRadius(QWidget* view, qreal radius) {
    ViewGeometry::setCornerRadius(view, radius);
}

void spw_setBorder(QWidget* view, qreal border, const QColor& color, qreal radius) {
    spw_setRadius(view, radius);
    ViewGeometry::setBorder(view, border, color);
}

Image spw_snapShotImage(QWidget* view) {
    const qreal scale = ScreenMetrics::scale();
    // The bitmap is in device pixels: a 100×50 view at scale 2 becomes 200×100.
    const QSize pixels = (QSizeF(view->size()) * scale).toSize();
    QImage bitmap(pixels, QImage::Format_RGB32);
    // With this ratio set, render draws in view coordinates yet fills every device pixel.
    bitmap.setDevicePixelRatio(scale);
    // Filled first, so areas the view leaves unpainted come out white in the opaque RGB32 bitmap.
    bitmap.fill(Qt::white);
    view->render(&bitmap);
    // The ratio is reset on the bitmap; the scale is passed to Image instead.
    bitmap.setDevicePixelRatio(1.0);
    return Image(bitmap, scale);
}

} // namespace SPWFrame
