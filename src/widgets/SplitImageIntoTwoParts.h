#pragma once

#include "platform/ui/Image.h"

#include <QList>

// The picture torn in two along a zig-zag down its middle: the left and the right part, each as
// large as the picture (at the screen's scale, upright) and transparent outside its part.
QList<Image> splitImageIntoTwoParts(const Image& image);
