#include "platform/ui/ImageLibrary.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenMetrics.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <cmath>
#include <memory>

// The images are compiled into the static core library; nothing else references that object
// file, so register it by hand before the first lookup.
static void registerImageResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(images);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {
constexpr QLatin1StringView placeholderName{"placeholder"};

QString pathFor(const QString& name) {
    return QStringLiteral(":/images/%1.svg").arg(name);
}

QHash<QString, QPixmap>& cache() {
    static QHash<QString, QPixmap> pixmaps;
    return pixmaps;
}

// Parsed artwork for the views that draw it at every paint; none for a name without artwork.
QHash<QString, std::shared_ptr<QSvgRenderer>>& renderers() {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> parsed;
    return parsed;
}

QSet<QString>& reported() {
    static QSet<QString> names;
    return names;
}

QPixmap render(const QString& path, const QSizeF& requested) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSizeF points = requested.isEmpty() ? QSizeF(renderer.defaultSize()) : requested;
    const qreal scale = ScreenMetrics::pixelRatio();
    const QSize pixels(int(std::ceil(points.width() * scale)),
                       int(std::ceil(points.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QPixmap drawnPlaceholder(const QSizeF& points) {
    // Last resort should the placeholder image itself be missing: a grey crossed box.
    const QSizeF size = points.isEmpty() ? QSizeF(40, 40) : points;
    const qreal scale = ScreenMetrics::pixelRatio();
    QPixmap pixmap((size * scale).toSize());
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(QColor(230, 230, 230));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    painter.drawLine(QPointF(0, 0), QPointF(size.width(), size.height()));
    painter.drawLine(QPointF(size.width(), 0), QPointF(0, size.height()));
    return pixmap;
}

QString cacheKey(const QString& name, const QSizeF& points) {
    const QString ratio = QString::number(ScreenMetrics::pixelRatio());
    return points.isEmpty() ? QStringLiteral("%1/%2").arg(name, ratio)
                            : QStringLiteral("%1@%2x%3/%4")
                                  .arg(name)
                                  .arg(points.width())
                                  .arg(points.height())
                                  .arg(ratio);
}
} // namespace

bool ImageLibrary::contains(const QString& name) {
    registerImageResources();
    return !name.isEmpty() && QFile::exists(pathFor(name));
}

QPixmap ImageLibrary::pixmap(const QString& name) {
    return pixmap(name, QSizeF());
}

Image ImageLibrary::image(const QString& name) {
    const QPixmap rendered = pixmap(name);
    return Image(rendered.toImage(), rendered.devicePixelRatio());
}

QPixmap ImageLibrary::pixmap(const QString& name, const QSizeF& points) {
    registerImageResources();
    const QString key = cacheKey(name, points);
    auto it = cache().constFind(key);
    if (it != cache().constEnd())
        return *it;
    QPixmap result;
    if (contains(name))
        result = render(pathFor(name), points);
    if (result.isNull()) {
        if (!reported().contains(name)) {
            reported().insert(name);
            SPWLogError(QStringLiteral("No image named \"%1\"").arg(name));
        }
        if (name != placeholderName)
            result = pixmap(placeholderName, points);
        if (result.isNull())
            result = drawnPlaceholder(points);
    }
    cache().insert(key, result);
    return result;
}

QIcon ImageLibrary::icon(const QString& name) {
    return QIcon(pixmap(name));
}

void ImageLibrary::paint(QPainter& painter, const QString& name, const QRectF& target) {
    registerImageResources();
    auto it = renderers().constFind(name);
    if (it == renderers().constEnd()) {
        std::shared_ptr<QSvgRenderer> parsed;
        if (contains(name)) {
            parsed = std::make_shared<QSvgRenderer>(pathFor(name));
            if (!parsed->isValid())
                parsed.reset();
        }
        it = renderers().insert(name, parsed);
    }
    if (const std::shared_ptr<QSvgRenderer>& parsed = *it) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        parsed->render(&painter, target);
        painter.restore();
        return;
    }
    // Reports the name once and draws the placeholder, as a bitmap would.
    painter.drawPixmap(target.toAlignedRect(), pixmap(name, target.size()));
}

QPixmap ImageLibrary::placeholder() {
    return pixmap(placeholderName);
}

void ImageLibrary::clearCache() {
    cache().clear();
    renderers().clear();
    reported().clear();
}
