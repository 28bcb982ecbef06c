/*
 * Turns an image a quarter turn by looking up the next orientation in fixed tables, then rewraps
 * the same bitmap with that orientation at scale 1.
 */
#include "widgets/Rotate.h"

#include <array>

namespace {
using O = Image::Orientation;
// Entry i is the orientation reached by a clockwise turn from orientation number i. Anticlockwise
// holds the reverse turn.
constexpr std::array<O, 8> Clockwise{O::Right,      O::Left,          O::Up,
                                     O::Down,       O::RightMirrored, O::LeftMirrored,
                                     O::UpMirrored, O::DownMirrored};
constexpr std::array<O, 8> Anticlockwise{O::Left,         O::Right,        O::Down,
                                         O::Up,           O::LeftMirrored, O::RightMirrored,
                                         O::DownMirrored, O::UpMirrored};
constexpr std::array<int, 8> Index{1, 3, 4, 2, 1, 3, 4, 2};
} // namespace

int GetIndexFromImageOrientation(int orientation) {
    // Numbers outside 0 to 7 map to 0.
    return orientation >= 0 && orientation < 8 ? Index[orientation] : 0;
}

Image::Orientation GetCW90DegreeOrienation(Image::Orientation orientation) {
    // The mask keeps the index within the table for any value. An out-of-range value wraps instead
    // of reading past the end.
    return Clockwise[size_t(orientation) & 7];
}

Image::Orientation GetACW90DegreeOrienation(Image::Orientation orientation) {
    return Anticlockwise[size_t(orientation) & 7];
}

Image RotateCW90Degree(const Image& image) {
    return RotateImageToOrientation(image, GetCW90DegreeOrienation(image.orientation()));
}

Image RotateACW90Degree(const Image& image) {
    return RotateImageToOrientation(image, GetACW90DegreeOrienation(image.orientation()));
}

Image RotateImageToOrientation(const Image& image, Image::Orientation orientation) {
    // The scale is reset to 1 whatever the input's scale was, and the stored bitmap is reused, not
    // an upright copy.
    return Image(image.bitmap(), 1.0, orientation);
}
