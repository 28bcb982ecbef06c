#pragma once

#include "platform/ui/Image.h"

// Quarter turns that never touch pixels: the same bitmap at scale 1 with another orientation.
// Orientations are the phone's numbers 0 to 7 (Image::Orientation).

// 1, 3, 4, 2, 1, 3, 4, 2 for orientations 0 to 7; 0 for any other value.
int GetIndexFromImageOrientation(int orientation);
Image::Orientation GetCW90DegreeOrienation(Image::Orientation orientation);
Image::Orientation GetACW90DegreeOrienation(Image::Orientation orientation);
Image RotateCW90Degree(const Image& image);
Image RotateACW90Degree(const Image& image);
Image RotateImageToOrientation(const Image& image, Image::Orientation orientation);
