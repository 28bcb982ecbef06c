#pragma once

// When a benchmark's screen shows its pictures: the start-up and the picture memory benchmarks
// count a screen as shown only once every picture in sight has come.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <QWidget>

namespace PicturesOnView {

// Whether the widget shows on the window: shown, and some of it inside its parents' bounds.
inline bool onView(const QWidget* widget) {
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// Every picture on view has come (or failed): none shows its placeholder while it loads.
inline bool loaded(QWidget* window) {
    for (const ImageView* view : window->findChildren<ImageView*>())
        if (view->isLoading() && onView(view))
            return false;
    for (const Button* button : window->findChildren<Button*>())
        if (button->isLoadingImage() && onView(button))
            return false;
    return true;
}

} // namespace PicturesOnView
