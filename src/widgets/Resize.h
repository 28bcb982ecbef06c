#pragma once

#include "platform/ui/Image.h"

#include <QSizeF>

// The app's additions to resizing.

// The largest size of the picture's proportions inside the box.
QSizeF SizeThatAdaptImageInSize(const Image& image, const QSizeF& box);
// The picture resized so that its uncompressed 4-byte pixels fit the budget in megabytes
// (a megabyte holds 262144 of them); both sides shrink by the same factor.
Image resizedImageWithUncompressedSizeInMB(const Image& image, double megabytes,
                                           Image::InterpolationQuality quality);
