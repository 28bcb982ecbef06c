#pragma once

#include "platform/ui/Image.h"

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
};
