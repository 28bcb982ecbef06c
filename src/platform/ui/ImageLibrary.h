#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <initializer_list>

class Image;

// The app's named images, drawn from resources/images/<name>.svg (compiled in under
// ":/images/"). A pixmap is rendered once per name, size and pixel ratio at the display's pixel
// ratio (ScreenMetrics::pixelRatio()) and then shared; its logical size is the SVG's size in
// points.
// A missing name gives the placeholder image and one error in the log per name, so a typo shows
// on screen without flooding the log on every repaint.
// Rendering an SVG is a millisecond or more (its text loads a face), so what a coming screen shows
// can be rendered ahead on workers of Qt's global pool (prepare()); the screen's pixmap() then
// takes the worker's result, waiting for it if it is not done yet, or renders the image itself if
// no worker has begun it (they may all be busy with something else). With a disk cache folder set,
// an image is rendered once per name, size and ratio for good: its pixels are kept there and a
// later start reads them instead (the sky behind the first screens alone is a fair part of a
// start's work); a kept file found damaged is rendered again and replaced (KeptArtwork).

class ImageLibrary {
public:
    static QPixmap pixmap(const QString& name);
    // Rendered to fill `points` (proportions not kept, as the bar and button images want).
    static QPixmap pixmap(const QString& name, const QSizeF& points);
    // Starts rendering the image as pixmap(name, points) would, on a worker; an image already
    // rendered or being rendered is left alone, a missing one reported as pixmap() would.
    // Main thread only, as is pixmap().
    static void prepare(const QString& name, const QSizeF& points = QSizeF());
    // Each at its own size, in this order.
    static void prepare(std::initializer_list<QLatin1StringView> names);
    // As pixmap(name, points), prepared ahead or not, but kept by the caller alone: for artwork
    // the size of the screen, which should go with the page that shows it.
    static QPixmap uncachedPixmap(const QString& name, const QSizeF& points);
    static QIcon icon(const QString& name);
    // The image at its own size, for image views.
    static Image image(const QString& name);
    static bool contains(const QString& name);
    // The placeholder shown for missing names.
    static QPixmap placeholder();
    // Forgets rendered images (after a scale change) and the names already reported.
    static void clearCache();
    // Where rendered images are kept between starts (each file named by a hash of the SVG, the
    // size and the ratio); empty, the default: nowhere. Main thread, before the first image. The
    // first time a folder is set, the temporaries a killed write left in it are removed.
    static void setDiskCacheDirectory(const QString& path);

private:
    // The prepared image, or one rendered here, or the placeholder (reporting the name once).
    static QPixmap produce(const QString& name, const QSizeF& points, const QString& key);
};
