/*
 * Cuts a picture into left and right halves along a zig-zag. Each half is drawn on a transparent,
 * screen-scaled canvas the size of the whole picture, and a null picture gives an empty list.
 */
#include "widgets/SplitImageIntoTwoParts.h"

#include "platform/ui/ScreenMetrics.h"

#include <QPainter>
#include <QPainterPath>

namespace {
Image part(const Image& image, qreal edgeX) {
    const qreal scale = ScreenMetrics::scale();
    const QSizeF size = image.size();
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal dx = w / 20.0;
    const qreal dy = h / 10.0;
    QPainterPath path(QPointF(edgeX, 0));
    // Eleven points alternate w/20 either side of the middle, one per tenth of the height. For
    // 200×100 they sit at x 90 and x 110 for y 0, 10, …, 100. An edgeX of 0 closes the path on the
    // left, and an edgeX of w closes it on the right.
    for (int i = 0; i <= 10; ++i)
        path.lineTo(w / 2.0 + (i % 2 == 0 ? -dx : dx), i * dy);
    path.lineTo(edgeX, h);
    path.closeSubpath();

    QImage canvas((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    painter.setClipPath(path);
    painter.drawImage(QRectF(QPointF(0, 0), size), image.uprightBitmap());
    painter.end();
    return Image(std::move(canvas), scale);
}
} // namespace

QList<Image> splitImageIntoTwoParts(const Image& image) {
    if (image.isNull())
        return {};
    return {part(image, 0), part(image, image.size().width())};
}
