/*
 * Fits a picture's proportions inside a box, and shrinks a picture on both sides by one factor to
 * meet an uncompressed pixel budget.
 */
#include "widgets/Resize.h"

#include <cmath>

QSizeF SizeThatAdaptImageInSize(const Image& image, const QSizeF& box) {
    const QSizeF own = image.size();
    // An empty picture or box gives an empty size.
    if (own.isEmpty() || box.isEmpty())
        return QSizeF();
    const qreal iw = own.width();
    const qreal ih = own.height();
    if (iw / ih < box.width() / box.height())
        return QSizeF(box.height() * iw / ih, box.height());
    return QSizeF(box.width(), box.width() * ih / iw);
}

Image resizedImageWithUncompressedSizeInMB(const Image& image, double megabytes,
                                           Image::InterpolationQuality quality) {
    const QSize pixels = image.pixelSize();
    if (pixels.isEmpty() || megabytes <= 0)
        return Image();
    // k is the budget in pixels over the current pixel count. For example, 2 MB for 1024×1024
    // gives k = 0.5, a side factor of 0.7071 and 724×724. With k above 1 the picture grows.
    const double k = megabytes * 262144.0 / (double(pixels.width()) * pixels.height());
    // k is a ratio of areas: each side takes its square root, or the area would change by k².
    const float side = float(std::sqrt(k));
    const QSize target(int(std::floor(float(pixels.width()) * side)),
                       int(std::floor(float(pixels.height()) * side)));
    return image.resized(target, quality);
}
