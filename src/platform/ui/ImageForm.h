#pragma once

#include "platform/ui/Image.h"

#include <QSize>
#include <QString>
#include <functional>

// A picture as a view shows it (cut and scaled to the view's pixels, say), made once on the
// loader's decoding thread from the decoded picture. The loader's memory cache keeps this form,
// under the address and the form's name, so a scrolling list never cuts or scales a full-size
// picture on the main thread and keeps no full-size picture at all. No form: the picture as
// decoded.
struct ImageForm {
    QString name; // names the form in the memory cache: the same name, the same pixels
    std::function<Image(const Image& decoded)> make; // must be safe on any thread
    // The size, given the picture's stored size, that `make` still serves: smaller, in the same
    // proportions. A JPEG then decodes straight at about that size (a 1500-pixel photo for a
    // square of 375 at a quarter), never holding the full-size picture. None, or a size not
    // smaller than the stored one: decoded at its own size. Must be safe on any thread.
    std::function<QSize(const QSize& stored)> decodedSize;
};
