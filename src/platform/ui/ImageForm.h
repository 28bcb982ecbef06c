#pragma once

#include "platform/ui/Image.h"

#include <QSize>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// A picture as a view shows it (cut and scaled to the view's pixels, say), made once on the
// loader's decoding thread from the decoded picture. The loader's memory cache keeps this form,
// under the address and the form's name, so a scrolling list never cuts or scales a full-size
// picture on the main thread and keeps no full-size picture at all. No form: the picture as
// decoded.
struct ImageForm {
    // How a view lays a picture into its box.
    enum class Fit {
        Cover,  // the picture covers the box (scaled to fill, aspect fill): the box's pixels
                // across both sides
        Inside, // the picture fits inside the box (aspect fit)
        Centre, // shown at its own size, centred: only the box's part of it shows
    };

    QString name; // names the form in the memory cache: the same name, the same pixels
    // Must be safe on any thread. It may be given a picture larger than `decodedSize` asks for:
    // one that cannot be decoded smaller (a small PNG) comes as read, and it scales it itself.
    std::function<Image(const Image& decoded)> make;
    // The size, given the picture's stored size, that `make` still serves: smaller, in the same
    // proportions. A JPEG then decodes straight at about that size (a 1500-pixel photo for a
    // square of 375 at a quarter), never holding the full-size picture. None, or a size not
    // smaller than the stored one: decoded at its own size. Must be safe on any thread.
    std::function<QSize(const QSize& stored)> decodedSize;
    // Whether the loader's memory cache keeps the picture for the next view that asks.
    bool keptInMemory = true;

    // Whether this is no form at all: the picture as decoded.
    bool isNone() const { return !make && !decodedSize; }

    // The picture at no more pixels than a box of `points` shows of it at `ratio` device pixels
    // a point, for a view that lays it in as `fit` says. A picture that has no more is kept as
    // decoded, pixel for pixel; a larger one is scaled down in its own proportions and given the
    // ratio as its scale (for Centre: cut to the part in the box).
    static ImageForm forBox(const QSizeF& points, Fit fit, qreal ratio);
    // The form a view asks for when its caller names none: the view's own box at its device
    // pixels, once the view has been given a size; before that (a view not laid out yet) the
    // screen, inside which the picture then fits whole, so that a picture is bounded whenever
    // it is asked for. `box` gets the box used, empty for the screen.
    static ImageForm forView(const QWidget& view, Fit fit, QSizeF* box = nullptr);
    // Whether the view has been given a size: one that has not has Qt's default, which says
    // nothing of where it shows.
    static bool hasSize(const QWidget& view);
    // Runs a view's ask for its picture in its own form (forView) once the view can ask at the
    // size it is drawn: at once when it has its size, else at the end of this turn of the event
    // loop, by which time a view filled and then laid out in the same turn (a cell's avatar, a
    // page's banner) has it. Asked for before, the picture would be decoded bounded by the
    // screen and once more at the view's size once it landed. A view still without a size then
    // asks bounded by the screen. `ask` runs only while the view lives.
    static void whenSized(QWidget& view, std::function<void()> ask);
    // What a view that grows past the box it asked for, once it had its size, asks for: its new
    // box this many times over, so that one that grows on (a picture pulled larger) is not
    // decoded anew at every step.
    static constexpr qreal GrowthHeadroom = 1.5;
    // The box a view of `box` points asks for again, its picture of `shownPixels` having been
    // asked for `askedBox` (empty: bounded by the screen, before the view had its size); none
    // while what shows serves it. Asked for before the view had its size, the picture is kept
    // at that size once it is known, unless it is that already; a view that grows once it had
    // its size (a picture pulled larger) may grow on, so it asks for GrowthHeadroom times its
    // box, not decoded anew at every step. Shrinking never asks again.
    static std::optional<QSizeF> refitBox(const QSizeF& askedBox, const QSize& shownPixels,
                                          const QSizeF& box, Fit fit, qreal ratio);
    // Whether a picture of these pixels has all a view's box needs of it (see forBox).
    static bool suffices(const QSize& picturePixels, const QSizeF& points, Fit fit, qreal ratio);
    // Device pixels a point for the view's pictures: its screen's, or the app's fixed ratio
    // where that is larger (pictures of screens at the phone's scale).
    static qreal ratioOf(const QWidget& view);
    // The picture as decoded, at its full size, not kept in memory once its view lets it go:
    // only the full-screen viewer, which zooms into it, asks for this.
    static ImageForm fullSize();
};
