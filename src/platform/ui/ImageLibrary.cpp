#include "platform/ui/ImageLibrary.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeptArtwork.h"
#include "platform/ui/ScreenMetrics.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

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

// Images rendering ahead, by cache key; only the main thread reads or changes the table.
std::unordered_map<QString, std::future<QImage>>& preparing() {
    static std::unordered_map<QString, std::future<QImage>> images;
    return images;
}

// The images to render ahead, in the order asked, by one worker at a time: the first screen's
// artwork comes first, and a worker per image would crowd the few cores a phone has beside the
// main thread, which needs them for the same start.
struct Ahead {
    QString key;
    QString path;
    QSizeF points;
    qreal scale = 1;
    QString kept; // the folder of rendered artwork, or none
    std::promise<QImage> image;
};

struct AheadQueue {
    QBasicMutex mutex;
    std::deque<std::unique_ptr<Ahead>> waiting;
    bool working = false;
};

AheadQueue& aheadQueue() {
    static AheadQueue queue;
    return queue;
}

// The job for this key if no worker has begun it: whoever asks for the image then renders it
// itself instead of waiting behind what holds the workers (at a start, the font configuration).
std::unique_ptr<Ahead> takeIfWaiting(const QString& key) {
    AheadQueue& queue = aheadQueue();
    std::lock_guard lock(queue.mutex);
    const auto job =
        std::find_if(queue.waiting.begin(), queue.waiting.end(),
                     [&key](const std::unique_ptr<Ahead>& ahead) { return ahead->key == key; });
    if (job == queue.waiting.end())
        return nullptr;
    std::unique_ptr<Ahead> taken = std::move(*job);
    queue.waiting.erase(job);
    return taken;
}

QSet<QString>& reported() {
    static QSet<QString> names;
    return names;
}

// Where rendered artwork is kept between starts; none: nowhere. Main thread only.
QString& keptFolder() {
    static QString folder;
    return folder;
}

// Any thread: an image, not a pixmap, and the ratio is given, not read from the application.
QImage renderImage(const QString& path, const QSizeF& requested, qreal scale) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    const QSizeF points = requested.isEmpty() ? QSizeF(renderer.defaultSize()) : requested;
    const QSize pixels(int(std::ceil(points.width() * scale)),
                       int(std::ceil(points.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

// The file of the image rendered at this size and ratio in the folder. Its name hashes the
// SVG's own bytes too, so that changed artwork is rendered anew, never read from an old file.
QString keptFile(const QString& folder, const QString& path, const QSizeF& points, qreal scale) {
    if (folder.isEmpty())
        return QString();
    QFile svg(path);
    if (!svg.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(svg.readAll());
    hash.addData(
        QStringLiteral("\n%1x%2@%3").arg(points.width()).arg(points.height()).arg(scale).toUtf8());
    return QDir(folder).filePath(QString::fromLatin1(hash.result().toHex()));
}

// Any thread: the image as kept by an earlier start, else (no file, or one not whole) rendered
// now; `keepAs` names the file to keep a newly rendered image in, which the caller writes once
// the image is handed over, replacing a damaged one.
QImage renderOrRead(const QString& path, const QSizeF& requested, qreal scale,
                    const QString& folder, QString* keepAs) {
    const QString file = keptFile(folder, path, requested, scale);
    if (!file.isEmpty())
        if (QImage kept = KeptArtwork::read(file); !kept.isNull())
            return kept;
    if (keepAs)
        *keepAs = file;
    return renderImage(path, requested, scale);
}

QPixmap render(const QString& path, const QSizeF& requested, qreal scale, const QString& folder) {
    QString keepAs;
    QImage image = renderOrRead(path, requested, scale, folder, &keepAs);
    if (!keepAs.isEmpty())
        KeptArtwork::write(keepAs, image);
    // Handed over, not shared: an opaque image then becomes the pixmap where it lies instead of
    // being copied into one.
    return QPixmap::fromImage(std::move(image));
}

void reportMissing(const QString& name) {
    if (reported().contains(name))
        return;
    reported().insert(name);
    SPWLogError(QStringLiteral("No image named \"%1\"").arg(name));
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
    QPixmap result = produce(name, points, key);
    cache().insert(key, result);
    return result;
}

QPixmap ImageLibrary::uncachedPixmap(const QString& name, const QSizeF& points) {
    registerImageResources();
    const QString key = cacheKey(name, points);
    auto it = cache().constFind(key);
    return it != cache().constEnd() ? *it : produce(name, points, key);
}

QPixmap ImageLibrary::produce(const QString& name, const QSizeF& points, const QString& key) {
    QPixmap result;
    if (auto ahead = preparing().find(key); ahead != preparing().end()) {
        const std::unique_ptr<Ahead> notBegun = takeIfWaiting(key);
        result = notBegun
                     ? render(notBegun->path, notBegun->points, notBegun->scale, notBegun->kept)
                     : QPixmap::fromImage(ahead->second.get());
        preparing().erase(ahead);
    } else if (contains(name)) {
        result = render(pathFor(name), points, ScreenMetrics::pixelRatio(), keptFolder());
    }
    if (result.isNull()) {
        reportMissing(name);
        if (name != placeholderName)
            result = pixmap(placeholderName, points);
        if (result.isNull())
            result = drawnPlaceholder(points);
    }
    return result;
}

void ImageLibrary::prepare(const QString& name, const QSizeF& points) {
    registerImageResources();
    const QString key = cacheKey(name, points);
    if (cache().contains(key) || preparing().count(key) != 0)
        return;
    if (!contains(name)) {
        reportMissing(name);
        return;
    }
    auto job = std::make_unique<Ahead>();
    job->key = key;
    job->path = pathFor(name);
    job->points = points;
    job->scale = ScreenMetrics::pixelRatio();
    job->kept = keptFolder();
    preparing().emplace(key, job->image.get_future());
    AheadQueue& queue = aheadQueue();
    std::lock_guard lock(queue.mutex);
    queue.waiting.push_back(std::move(job));
    if (std::exchange(queue.working, true))
        return;
    QThreadPool::globalInstance()->start([&queue] {
        for (;;) {
            std::unique_ptr<Ahead> next;
            {
                std::lock_guard lock(queue.mutex);
                if (queue.waiting.empty()) {
                    queue.working = false;
                    return;
                }
                next = std::move(queue.waiting.front());
                queue.waiting.pop_front();
            }
            QString keepAs;
            QImage image = renderOrRead(next->path, next->points, next->scale, next->kept, &keepAs);
            if (keepAs.isEmpty()) {
                // The only reference, so the main thread's pixmap takes it over as it lies.
                next->image.set_value(std::move(image));
                continue;
            }
            next->image.set_value(image);
            KeptArtwork::write(keepAs, image);
        }
    });
}

void ImageLibrary::prepare(std::initializer_list<QLatin1StringView> names) {
    for (const QLatin1StringView name : names)
        prepare(QString(name));
}

QIcon ImageLibrary::icon(const QString& name) {
    return QIcon(pixmap(name));
}

QPixmap ImageLibrary::placeholder() {
    return pixmap(placeholderName);
}

void ImageLibrary::setDiskCacheDirectory(const QString& path) {
    // A start killed while keeping artwork left its temporary in the folder. It is swept only
    // before this process keeps anything there: after that, such a file may be a write under way
    // on a worker.
    static QSet<QString> swept;
    if (!path.isEmpty()) {
        const QString folder = QFileInfo(path).absoluteFilePath();
        if (!swept.contains(folder)) {
            swept.insert(folder);
            KeptArtwork::removeLeftovers(folder);
        }
    }
    keptFolder() = path;
}

void ImageLibrary::clearCache() {
    // A worker still rendering finishes into its own promise, which nothing then reads.
    preparing().clear();
    cache().clear();
    reported().clear();
}
