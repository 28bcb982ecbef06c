/*
 * Cuts, scales and redraws Image values. The square and 3:4 cuts work out a centred rectangle in
 * pixels and hand it to clipImageInRect, which cuts and restores the screen's scale. The
 * screenshot renders a widget into a bitmap and cuts it the same way.
 */
#include "widgets/Cut.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ScreenMetrics.h"

#include <QPainter>
#include <QWidget>

Image clipImageWithScaleWithsize(const Image& image, const QSizeF& size) {
    return image.scaledToFill(size.toSize());
}

Image clipImageWithScaleWithsize(const Image& image, const QSizeF& size, int cornerSize,
                                 int borderSize) {
    return clipImageWithScaleWithsize(image, size).roundedCorners(cornerSize, borderSize);
}

Image clipImageInRect(const Image& image, const QRectF& rect) {
    // Outward to whole pixels, as the phone's bitmap cut does; the platform cut keeps only the
    // part inside the picture and maps every orientation, mirrored ones included.
    const Image cut = image.cut(rect.toAlignedRect());
    if (cut.isNull())
        return cut;
    return cut.withScale(ScreenMetrics::scale());
}

Image clipImagefromBiggestSquare(const Image& image) {
    const QSize pixels = image.pixelSize();
    const qreal w = pixels.width();
    const qreal h = pixels.height();
    // For a 300×400 picture the square is 300×300 starting at y = 50.
    if (w < h)
        return clipImageInRect(image, QRectF(0, (h - w) / 2.0, w, w));
    return clipImageInRect(image, QRectF((w - h) / 2.0, 0, h, h));
}

Image clipImageAs3to4FromTop(const Image& image) {
    const QSize pixels = image.pixelSize();
    const qreal w = pixels.width();
    const qreal h = pixels.height();
    // An empty picture would divide by zero below.
    if (h <= 0)
        return Image();
    // A 400×400 picture is wider than 3:4 and gives 300×400 at x = 50; a 300×600 one gives 300×400
    // from the top.
    if (w / h > 0.75)
        return clipImageInRect(image, QRectF((w - 0.75 * h) / 2.0, 0, 0.75 * h, h));
    return clipImageInRect(image, QRectF(0, 0, w, 4.0 * w / 3.0));
}

Image GetScreenShotInView(QWidget* view, const QRectF& rect) {
    if (!view || view->width() <= 0 || view->height() <= 0)
        return Image();
    const qreal scale = ScreenMetrics::scale();
    QImage bitmap(view->size() * scale, QImage::Format_ARGB32_Premultiplied);
    // Set so the render, in points, fills the scaled bitmap, then reset so the Image takes the
    // scale explicitly.
    bitmap.setDevicePixelRatio(scale);
    bitmap.fill(Qt::transparent);
    view->render(&bitmap, QPoint(), QRegion(), QWidget::DrawChildren);
    SPWLogConsole("Success");
    bitmap.setDevicePixelRatio(1.0);
    const Image shot(bitmap, scale);
    // Taken from the real bitmap width because size times scale was rounded: a 100-wide view at
    // scale 2 gives k = 2, so x = 10 becomes pixel 20.
    const qreal k = qreal(bitmap.width()) / view->width();
    return clipImageInRect(shot,
                           QRectF(rect.x() * k, rect.y() * k, rect.width() * k, rect.height() * k));
}

Image ClipImageWithEmptyBorderInSize(const Image& image, const QSizeF& size) {
    const qreal scale = ScreenMetrics::scale();
    const QSize pixels = (size * scale).toSize();
    if (pixels.isEmpty())
        return Image();
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Painting in points. A 120-point picture on a 100-point canvas starts at -10, so its
        // overflowing sides are cut off.
        painter.scale(scale, scale);
        const QSizeF own = image.size();
        const QRectF target((size.width() - own.width()) / 2.0,
                            (size.height() - own.height()) / 2.0, own.width(), own.height());
        painter.drawImage(target, image.uprightBitmap());
    }
    return Image(std::move(canvas), scale);
}
