#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSizeF>
#include <QString>

class Image;

// The app's named images, drawn from resources/images/<name>.svg (compiled in under
// ":/images/"). A pixmap is rendered once per name, size and pixel ratio at the display's pixel
// ratio (ScreenMetrics::pixelRatio()) and then shared; its logical size is the SVG's size in
// points.
// A missing name gives the placeholder image and one error in the log per name, so a typo shows
// on screen without flooding the log on every repaint.
class QPainter;
class QRectF;

class ImageLibrary {
public:
    static QPixmap pixmap(const QString& name);
    // Rendered to fill `points` (proportions not kept, as the bar and button images want).
    static QPixmap pixmap(const QString& name, const QSizeF& points);
    static QIcon icon(const QString& name);
    // Draws the artwork from its vectors to fill `target` (the placeholder for a missing name),
    // keeping no bitmap of it.
    static void paint(QPainter& painter, const QString& name, const QRectF& target);
    // The image at its own size, for image views.
    static Image image(const QString& name);
    static bool contains(const QString& name);
    // The placeholder shown for missing names.
    static QPixmap placeholder();
    // Forgets rendered images (after a scale change) and the names already reported.
    static void clearCache();
};
