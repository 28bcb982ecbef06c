#pragma once

#include "platform/ui/Image.h"

#include <QRectF>
#include <QSizeF>

class QWidget;

// Cutting and redrawing pictures. Rectangles in pixels are in the picture as displayed; a
// rectangle reaching past the picture keeps only the part inside it.

// The picture filling tw × th, centred and cut at the overflowing sides: tw × th pixels at
// scale 1, upright.
Image clipImageWithScaleWithsize(const Image& image, const QSizeF& size);
// The same, then rounded with the given corner and border sizes (pixels).
Image clipImageWithScaleWithsize(const Image& image, const QSizeF& size, int cornerSize,
                                 int borderSize);
// The part inside rect (displayed pixels, widened to whole pixels), at the screen's scale, with
// the picture's orientation; a null image when the rectangle misses the picture.
Image clipImageInRect(const Image& image, const QRectF& rect);
// The largest centred square.
Image clipImagefromBiggestSquare(const Image& image);
// A 3:4 part: centred at full height for a wider picture, from the top at full width otherwise.
Image clipImageAs3to4FromTop(const Image& image);
// rect (the view's points) of what the view shows, rendered at the screen's scale.
Image GetScreenShotInView(QWidget* view, const QRectF& rect);
// The picture at its natural size in the middle of a transparent canvas of size (points),
// cut off where it is larger; at the screen's scale.
Image ClipImageWithEmptyBorderInSize(const Image& image, const QSizeF& size);
