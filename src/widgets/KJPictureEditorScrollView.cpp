/*
 * Draws the photo at the geometry's photoRect on black, with an optional border on cropRect. It
 * turns mouse drags and wheel notches into pan, clamp and zoom calls on the shared geometry. Each
 * of drag, endDrag and zoomBy repaints and emits didScroll. The geometry pointer is not owned and
 * must outlive this widget.
 */
#include "widgets/KJPictureEditorScrollView.h"

#include "widgets/KJImageEditorGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

KJPictureEditorScrollView::KJPictureEditorScrollView(KJImageEditorGeometry* geometry,
                                                     const QPixmap& photo, QWidget* parent)
    : QWidget(parent)
    , m_geometry(geometry)
    , m_photo(photo) {
    // paintEvent fills the whole rect with black, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KJPictureEditorScrollView::setBorderColor(const QColor& color) {
    m_border = color;
    update();
}

void KJPictureEditorScrollView::drag(const QPointF& fingerDelta) {
    // The flag is set only by drag, so a release after a press without a move does not run
    // endDrag.
    m_dragging = true;
    m_geometry->pan(fingerDelta);
    update();
    Q_EMIT didScroll();
}

void KJPictureEditorScrollView::endDrag() {
    m_dragging = false;
    m_geometry->clampOffset();
    update();
    Q_EMIT didScroll();
}

void KJPictureEditorScrollView::zoomBy(qreal factor) {
    m_geometry->setZoom(m_geometry->zoom() * factor);
    update();
    Q_EMIT didScroll();
}

void KJPictureEditorScrollView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole pixmap is scaled into photoRect, which may extend past the widget.
    painter.drawPixmap(m_geometry->photoRect(), m_photo, QRectF(m_photo.rect()));
    if (m_border.isValid()) {
        // A one-point line drawn inside the frame, as a layer border is.
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_geometry->cropRect().adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void KJPictureEditorScrollView::mousePressEvent(QMouseEvent* event) {
    // A press only records where movement is measured from.
    m_lastMouse = event->position();
    event->accept();
}

void KJPictureEditorScrollView::mouseMoveEvent(QMouseEvent* event) {
    // Moves without the left button held are ignored.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPointF position = event->position();
    drag(position - m_lastMouse);
    m_lastMouse = position;
}

void KJPictureEditorScrollView::mouseReleaseEvent(QMouseEvent*) {
    if (m_dragging)
        endDrag();
}

void KJPictureEditorScrollView::wheelEvent(QWheelEvent* event) {
    // The desktop's stand-in for a pinch: one notch zooms by a tenth.
    const qreal notches = event->angleDelta().y() / 120.0;
    // A wheel event with no vertical delta is ignored. Two notches give 1.21, which setZoom still
    // clamps to the allowed range.
    if (notches != 0)
        zoomBy(std::pow(1.1, notches));
    event->accept();
}
