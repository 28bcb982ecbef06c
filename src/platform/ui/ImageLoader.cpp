#include "platform/ui/ImageLoader.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransferGuard.h"
#include "platform/foundation/TransportRules.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryFile>
#include <QThreadPool>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// Lists keep their pictures at the size they show them (a growth post's square is under 1 MB at
// one pixel per point, 2.2 MB at two), so this holds several screens of them.
constexpr int MemoryCacheKilobytes = 32 * 1024;
// Pictures in transfer or decoding at once: with the default 4 MB cap, 16 MB of bodies however
// many a screen asks for.
constexpr int MaxPicturesHeld = 4;
QString keyOf(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

int costOf(const Image& image) {
    return std::max(1, int(image.bitmap().sizeInBytes() / 1024));
}

// Writes a transferred body as its disk entry. Runs on the decoding thread once the picture is
// on its way to the main thread, so that neither waits for the file. The entry is written under
// a temporary name and renamed, not synced: a cache entry lost or cut short by a crash fails to
// decode and is fetched again, while a synced write held up every picture behind it for a
// millisecond or more (tens on a busy disk).
void keepOnDisk(const ImageLoader::DiskEntry& entry, const QByteArray& data) {
    // Pictures of children are the user's private data, like the rest of what the app keeps.
    if (!Folders::ensure(entry.directory))
        return;
    QTemporaryFile file(entry.path + QStringLiteral(".XXXXXX"));
    // Over an older entry of the name at once (POSIX rename; QFile's would not replace it).
    if (!file.open() || !Folders::makePrivate(file) || file.write(data) != data.size() ||
        !file.flush() ||
        ::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(entry.path).constData()) != 0)
        return;
    file.setAutoRemove(false);
    file.close();
    // The entry's age is measured on the loader's clock, so it is stamped with it.
    QFile stamped(entry.path);
    if (stamped.open(QIODevice::Append))
        stamped.setFileTime(entry.stamp, QFileDevice::FileModificationTime);
}

} // namespace

ImageLoader::ImageLoader(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_decoder(new QThreadPool(this))
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_memory(MemoryCacheKilobytes) {
    // One thread keeps the answers in the order the transfers ended.
    m_decoder->setMaxThreadCount(1);
}

// An aborted reply reports to nobody.
void ImageLoader::quiet(QNetworkReply* reply) {
    reply->disconnect(this);
    if (auto* guard = reply->findChild<TransferGuard*>())
        guard->disconnect(this);
}

ImageLoader::~ImageLoader() {
    // Decodes still queued are dropped; one under way ends before the loader goes.
    m_decoder->clear();
    m_decoder->waitForDone();
    for (Fetch& fetch : m_fetches) {
        if (!fetch.reply)
            continue;
        quiet(fetch.reply);
        fetch.reply->abort();
        fetch.reply->deleteLater();
    }
}

ImageLoader* ImageLoader::shared() {
    static ImageLoader* loader = new ImageLoader(qApp);
    return loader;
}

void ImageLoader::setDiskCacheDirectory(const QString& path) {
    m_diskDirectory = path;
}

void ImageLoader::setClock(std::function<QDateTime()> clock) {
    m_clock = std::move(clock);
}

bool ImageLoader::isFetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString ImageLoader::diskCacheDirectory() const {
    return m_diskDirectory.isEmpty() ? Folders::caches() + QStringLiteral("/images")
                                     : m_diskDirectory;
}

QString ImageLoader::diskCachePath(const QUrl& url) const {
    const QByteArray hash =
        QCryptographicHash::hash(keyOf(url).toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(diskCacheDirectory()).filePath(QString::fromLatin1(hash));
}

Image ImageLoader::cachedImage(const QUrl& url) const {
    const Image* image = m_memory.object(keyOf(url));
    return image ? *image : Image();
}

void ImageLoader::clearMemoryCache() {
    m_memory.clear();
}

quint64 ImageLoader::load(const QUrl& url, Completion completion) {
    return load(url, ImageForm{}, std::move(completion));
}

quint64 ImageLoader::load(const QUrl& url, const ImageForm& form, Completion completion) {
    if (!isFetchable(url)) {
        SPWLogError(QStringLiteral("Refusing to load a picture from a non-web address"));
        if (completion)
            completion(Image(), TransportRules::error(UrlLoading::BadURL));
        return 0;
    }
    const QString key = form.make ? keyOf(url) + u'\n' + form.name : keyOf(url);
    if (const Image* image = m_memory.object(key)) {
        const Image found = *image;
        if (completion)
            completion(found, std::nullopt);
        return 0;
    }
    const QString path = diskCachePath(url);
    bool onDisk = QFile::exists(path);
    if (onDisk && !form.make) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const Image image = Image::fromData(file.readAll());
            file.close();
            if (!image.isNull()) {
                m_memory.insert(key, new Image(image), costOf(image));
                if (completion)
                    completion(image, std::nullopt);
                return 0;
            }
            file.remove(); // unreadable entry: fetch it again
        }
        onDisk = false;
    }

    const quint64 id = m_nextId++;
    m_requestKeys.insert(id, key);
    const bool known = m_fetches.contains(key);
    Fetch& fetch = m_fetches[key];
    fetch.waiters.append(Waiter{id, std::move(completion)});
    if (!known) {
        fetch.url = url;
        fetch.form = form;
        fetch.fromDisk = onDisk;
        m_waiting.append(key);
        startWaiting();
    }
    return id;
}

void ImageLoader::startWaiting() {
    while (m_holding < MaxPicturesHeld && !m_waiting.isEmpty()) {
        const QString key = m_waiting.takeFirst();
        const auto it = m_fetches.find(key);
        if (it != m_fetches.end() && !it->started)
            start(key, *it);
    }
}

void ImageLoader::start(const QString& key, Fetch& fetch) {
    ++m_holding;
    fetch.started = true;
    if (fetch.fromDisk) {
        fetch.decoding = true;
        decode(key, QByteArray(), diskCachePath(fetch.url));
    } else {
        transfer(key);
    }
}

void ImageLoader::transfer(const QString& key) {
    Fetch& fetch = m_fetches[key];
    fetch.decoding = false;
    // Pictures go by the same transport rules as every request: a picture that never ends,
    // drips or redirects to plain http fails instead of growing without bound.
    QNetworkReply* reply = m_network->get(TransportRules::request(fetch.url));
    fetch.reply = reply;
    TransferGuard* guard = TransferGuard::watch(reply, TransportRules::fromDeployment());
    connect(guard, &TransferGuard::finished, this,
            [this, key, reply, guard] { finished(key, reply, guard); });
}

void ImageLoader::cancel(quint64 requestId) {
    const QString key = m_requestKeys.take(requestId);
    const auto it = m_fetches.find(key);
    if (key.isEmpty() || it == m_fetches.end())
        return;
    it->waiters.removeIf([requestId](const Waiter& waiter) { return waiter.id == requestId; });
    if (it->waiters.isEmpty()) {
        QNetworkReply* reply = it->reply;
        const bool started = it->started;
        m_fetches.erase(it); // a decode under way then finds nobody waiting
        if (!started) {
            m_waiting.removeOne(key);
            return;
        }
        if (!reply)
            return; // its room is given back when the decode under way ends
        quiet(reply);
        reply->abort();
        reply->deleteLater();
        --m_holding;
        startWaiting();
    }
}

void ImageLoader::finished(const QString& key, QNetworkReply* reply, TransferGuard* guard) {
    reply->deleteLater();
    const auto it = m_fetches.find(key);
    if (it == m_fetches.end() || it->reply != reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    OptionalError failure = guard->failure();
    if (!failure && (status < 200 || status >= 300))
        failure = TransportRules::error(UrlLoading::BadServerResponse);
    if (failure) {
        --m_holding;
        complete(key, Image(), failure);
        startWaiting();
        return;
    }
    it->reply = nullptr;
    it->decoding = true;
    decode(key, guard->takeBody(), QString());
}

// The body, or the disk entry at diskPath, is decoded and put in its form away from the main
// thread, so a list scrolls on while pictures arrive. The answer comes back queued; a loader gone
// by then is never touched.
void ImageLoader::decode(const QString& key, const QByteArray& data, const QString& diskPath) {
    const Fetch fetch = m_fetches.value(key);
    const ImageForm form = fetch.form;
    // A transferred body is kept on disk once it decodes; one read from disk stays as it was.
    DiskEntry entry;
    if (diskPath.isEmpty())
        entry = {diskCacheDirectory(), diskCachePath(fetch.url), m_clock()};
    QPointer<ImageLoader> self(this);
    m_decoder->start([self, key, data, diskPath, form, entry] {
        QByteArray bytes = data;
        if (!diskPath.isEmpty()) {
            QFile file(diskPath);
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        Image image = Image::fromData(bytes, form.decodedSize);
        if (!image.isNull() && form.make) {
            image = form.make(image);
#ifdef __GLIBC__
            // The full-size picture just freed is many megabytes; glibc keeps such blocks for
            // the thread's next allocation, so a feed of photos would hold its largest decodes
            // as resident memory long after only their small forms are kept.
            malloc_trim(0);
#endif
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, key, diskPath, image] {
                if (self)
                    self->decoded(key, diskPath, image);
            },
            Qt::QueuedConnection);
        if (!image.isNull() && !entry.path.isEmpty())
            keepOnDisk(entry, data);
    });
}

void ImageLoader::decoded(const QString& key, const QString& diskPath, const Image& image) {
    auto it = m_fetches.find(key);
    const bool waited = it != m_fetches.end() && it->decoding;
    if (waited && image.isNull() && !diskPath.isEmpty()) {
        QFile::remove(diskPath); // unreadable entry: fetch it again, in the room it holds
        transfer(key);
        return;
    }
    --m_holding; // the body goes with this call
    if (waited) {
        if (image.isNull()) {
            complete(key, Image(), TransportRules::error(UrlLoading::CannotDecodeContentData));
        } else {
            m_memory.insert(key, new Image(image), costOf(image));
            complete(key, image, std::nullopt);
        }
    }
    startWaiting();
}

void ImageLoader::complete(const QString& key, const Image& image, const OptionalError& error) {
    const auto it = m_fetches.find(key);
    if (it == m_fetches.end())
        return;
    const QList<Waiter> waiters = it->waiters;
    m_fetches.erase(it);
    for (const Waiter& waiter : waiters)
        m_requestKeys.remove(waiter.id);
    for (const Waiter& waiter : waiters)
        if (waiter.completion)
            waiter.completion(image, error);
}

int ImageLoader::removeExpiredDiskEntries() {
    const QDateTime cutoff = m_clock().addSecs(-DiskEntryLifetimeSeconds);
    int removed = 0;
    const QFileInfoList entries = QDir(diskCacheDirectory()).entryInfoList(QDir::Files);
    for (const QFileInfo& entry : entries)
        if (entry.lastModified() < cutoff && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    return removed;
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
