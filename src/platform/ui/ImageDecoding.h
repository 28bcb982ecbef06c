#pragma once

#include "platform/ui/Image.h"

class QIODevice;

// A picture's decoding, guarded: whatever bytes arrive as a picture decode to one within the
// pixel budget and its time, or to none, before a reader allocates or inflates what the bytes
// only claim. What each guard stops, and why, is told beside it.
namespace ImageDecoding {

// Decodes the picture from the device's position on, as Image::fromData and fromFile promise.
Image decode(QIODevice& source, const Image::Decoding& decoding);

} // namespace ImageDecoding
