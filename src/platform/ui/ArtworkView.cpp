/*
 * Paints a named image stretched over the whole widget. The pixmap is rendered again only when the
 * name, the widget size or the screen's pixel ratio has changed since the last paint, and
 * otherwise it is reused.
 */
#include "platform/ui/ArtworkView.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ScreenMetrics.h"

#include <QPainter>

ArtworkView::ArtworkView(const QString& imageName, QWidget* parent)
    : QWidget(parent)
    , m_imageName(imageName) {
}

void ArtworkView::setImageName(const QString& imageName) {
    // Setting the same name again changes nothing and requests no repaint.
    if (imageName == m_imageName)
        return;
    m_imageName = imageName;
    update();
}

void ArtworkView::paintEvent(QPaintEvent*) {
    const QSizeF points = size();
    const qreal ratio = ScreenMetrics::pixelRatio();
    // An empty cache, or any change of name, size or ratio, renders the image again at the current
    // size; otherwise the pixmap from the last paint is reused.
    if (m_rendered.isNull() || m_renderedName != m_imageName || m_renderedSize != points ||
        m_renderedRatio != ratio) {
        m_rendered = ImageLibrary::uncachedPixmap(m_imageName, points);
        m_renderedName = m_imageName;
        m_renderedSize = points;
        m_renderedRatio = ratio;
    }
    QPainter painter(this);
    painter.drawPixmap(rect(), m_rendered);
}
