#include "platform/ui/ImageLoader.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransportRules.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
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
// Addresses remembered as giving no picture: a few hundred bytes each.
constexpr int MaxRefusedAddresses = 1024;
// A picture of at most this many pixels decodes on the small pictures' thread, in milliseconds;
// a larger one may take a second.
constexpr qint64 SmallPicturePixels = 1024 * 1024;
// What the bodies waiting for the large pictures' thread may hold together in its own room, as
// much as the pictures in transfer hold with the default cap. A body beyond it waits there in its
// transfer's room.
constexpr qint64 LargeRoomBytes = 16 * 1024 * 1024;
QString keyOf(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

int costOf(const Image& image) {
    return std::max(1, int(image.bitmap().sizeInBytes() / 1024));
}

// A reply refused by its size: the same address gives the same bytes at a later visit, and each
// such transfer costs up to the whole reply cap. A missing picture (404, 410) is asked for again:
// one put back at its address shows at the next pull or visit, and asking costs a few bytes.
bool refusesForGood(const Error& error) {
    return error.code() == UrlLoading::DataLengthExceedsMaximum;
}

// Writes a transferred body as its disk entry. Runs on a decoding thread once the picture is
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

QByteArray readEntry(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a fetch's form comes out the same from a picture decoded larger than it asks for: one
// it makes from whatever it is given, or the picture as decoded at its own size.
bool takesAnyDecoding(const ImageForm& form) {
    return form.make || !form.decodedSize;
}

} // namespace

struct ImageLoader::Along {
    QMutex mutex;
    // The decoding has begun: a form that comes later reads the disk entry.
    bool closed = false;
    // By the fetches' keys; each form makes its picture from any decoding (takesAnyDecoding).
    QHash<QString, ImageForm> forms;
};

struct ImageLoader::Job {
    QString key;
    QUrl url;
    quint64 attempt = 0;
    ImageForm form;
    // Where a transferred body is kept once it decodes; empty for a read of the disk entry.
    DiskEntry entry;
    // Decoded from its disk entry, and the entry to read while it is still to be read.
    bool fromDisk = false;
    QString diskPath;
    // An entry the large pictures' thread kept lately, read there after its writing.
    bool large = false;
    // For a transfer: the other forms that wait on it.
    std::shared_ptr<Along> along;
    std::function<void(const QUrl& url)> watch;
};

struct ImageLoader::DecoderGate {
    QMutex mutex;
    // None once the loader goes.
    QThreadPool* small = nullptr;
    QThreadPool* large = nullptr;
    // The bytes of the bodies in the large pictures' thread's own room.
    qint64 largeBytes = 0;
};

// On the small pictures' thread.
void ImageLoader::sortOut(const std::shared_ptr<DecoderGate>& gate,
                          const QPointer<ImageLoader>& loader, Job job, QByteArray data) {
    if (!job.diskPath.isEmpty()) {
        data = readEntry(job.diskPath);
        job.diskPath.clear();
    }
    const QSize stored = Image::storedSize(data);
    const qint64 pixels = stored.isValid() ? qint64(stored.width()) * stored.height() : 0;
    // Refused by its header at once, however large it says it is.
    if (pixels <= SmallPicturePixels || pixels > Image::MaximumPixels) {
        decode(loader, job, std::move(data), true, false);
        return;
    }
    QMutexLocker lock(&gate->mutex);
    if (!gate->large)
        return;
    const qint64 bytes = data.size();
    const bool moves = gate->largeBytes == 0 || gate->largeBytes + bytes <= LargeRoomBytes;
    if (moves) {
        gate->largeBytes += bytes;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [loader] {
                if (loader)
                    loader->roomMoved();
            },
            Qt::QueuedConnection);
    }
    gate->large->start([gate, loader, job, data = std::move(data), moves, bytes] {
        decode(loader, job, data, !moves, true);
        if (moves) {
            QMutexLocker lock(&gate->mutex);
            gate->largeBytes -= bytes;
        }
    });
}

// On either decoding thread.
void ImageLoader::decode(const QPointer<ImageLoader>& loader, const Job& job, QByteArray data,
                         bool heldRoom, bool large) {
    if (!job.diskPath.isEmpty())
        data = readEntry(job.diskPath);
    if (job.watch)
        job.watch(job.url);
    Decoded outcome;
    outcome.heldRoom = heldRoom;
    outcome.large = large;
    QHash<QString, ImageForm> along;
    if (job.along) {
        QMutexLocker lock(&job.along->mutex);
        job.along->closed = true;
        along = job.along->forms;
    }
    Image::Decoding decoding;
    decoding.size = job.form.decodedSize;
    if (!along.isEmpty()) {
        // At the largest size any of the forms is made from: one decoding serves them all, and
        // each of them would have held as much when decoded on its own.
        decoding.size = [own = job.form.decodedSize, along](const QSize& stored) {
            QSize size = own ? own(stored) : stored;
            for (const ImageForm& form : along)
                size = size.expandedTo(form.decodedSize ? form.decodedSize(stored) : stored);
            return size;
        };
    }
    // Every form along has a make of its own.
    decoding.scaledLater = bool(job.form.make);
    Image image = Image::fromData(data, decoding);
    // Judged before the form is made: a form that makes nothing says nothing of the picture.
    outcome.undecodable = image.isNull() && !job.fromDisk;
    if (!image.isNull()) {
        for (auto it = along.cbegin(); it != along.cend(); ++it)
            outcome.along.insert(it.key(), it->make(image));
        if (job.form.make)
            image = job.form.make(image);
    }
#ifdef __GLIBC__
    // The full-size picture just freed, or the one given up half decoded, is many megabytes;
    // glibc keeps such blocks for the thread's next allocation, so a feed of photos would hold
    // its largest decodes as resident memory long after only their small forms are kept.
    if (job.form.make || image.isNull())
        malloc_trim(0);
#endif
    outcome.image = image;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [loader, key = job.key, attempt = job.attempt, fromDisk = job.fromDisk, outcome] {
            if (loader)
                loader->decoded(key, attempt, fromDisk, outcome);
        },
        Qt::QueuedConnection);
    if (!image.isNull() && !job.entry.path.isEmpty())
        keepOnDisk(job.entry, data);
}

ImageLoader::ImageLoader(QObject* parent)
    : QObject(parent)
    , m_smallDecoder(new QThreadPool(this))
    , m_largeDecoder(new QThreadPool(this))
    , m_gate(std::make_shared<DecoderGate>())
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_memory(MemoryCacheKilobytes)
    , m_refused(MaxRefusedAddresses) {
    // One thread each keeps its answers in the order the transfers ended.
    m_smallDecoder->setMaxThreadCount(1);
    m_largeDecoder->setMaxThreadCount(1);
    m_gate->small = m_smallDecoder;
    m_gate->large = m_largeDecoder;
}

ImageLoader::~ImageLoader() {
    {
        // A transfer that ends from now on hands its body to nobody, nor does the small
        // pictures' thread hand one on.
        QMutexLocker lock(&m_gate->mutex);
        m_gate->small = nullptr;
        m_gate->large = nullptr;
    }
    // Decodes still queued are dropped; those under way end before the loader goes.
    m_smallDecoder->clear();
    m_largeDecoder->clear();
    m_smallDecoder->waitForDone();
    m_largeDecoder->waitForDone();
    for (const Fetch& fetch : std::as_const(m_fetches)) {
        if (fetch.transfer)
            HttpTransport::shared().cancel(fetch.transfer);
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

quint64 ImageLoader::load(const QUrl& url, const ImageForm& form, Completion completion,
                          Failed failed) {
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
    // Asked again, the address is forgotten until it fails anew, so that every view shows the
    // picture once it came back.
    if (failed == Failed::AskedAgain)
        m_refused.remove(keyOf(url));
    if (const Error* refused = m_refused.object(keyOf(url))) {
        const Error error = *refused;
        if (completion)
            completion(Image(), error);
        return 0;
    }
    // A disk entry is read and decoded on a decoding thread like a transferred body: a large
    // one took the main thread for a second or more, and every reply a screen waited for with it.
    const bool onDisk = m_keptLately.contains(keyOf(url)) || QFile::exists(diskCachePath(url));

    const quint64 id = m_nextId++;
    m_requestKeys.insert(id, key);
    const bool known = m_fetches.contains(key);
    Fetch& fetch = m_fetches[key];
    fetch.waiters.append(Waiter{id, std::move(completion)});
    if (!known) {
        fetch.url = url;
        fetch.form = form;
        fetch.fromDisk = onDisk;
        const QString leader = onDisk ? QString() : transferOf(url, key);
        if (!leader.isEmpty()) {
            fetch.fromDisk = true;
            m_followers[leader].append(key);
            // Made from the leader's decoding where both forms come out the same from it.
            const auto led = m_fetches.find(leader);
            if (form.make && takesAnyDecoding(led->form)) {
                if (!led->along)
                    led->along = std::make_shared<Along>();
                QMutexLocker lock(&led->along->mutex);
                if (!led->along->closed)
                    led->along->forms.insert(key, form);
            }
            return id;
        }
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

ImageLoader::Job ImageLoader::jobFor(const QString& key, const Fetch& fetch, bool fromDisk) const {
    Job job;
    job.key = key;
    job.url = fetch.url;
    job.attempt = fetch.attempt;
    job.form = fetch.form;
    job.watch = m_watch;
    // A transferred body is kept on disk once it decodes; one read from disk stays as it was.
    job.fromDisk = fromDisk;
    if (fromDisk) {
        job.diskPath = diskCachePath(fetch.url);
        job.large = m_keptLately.value(keyOf(fetch.url), false);
    } else {
        job.entry = {diskCacheDirectory(), diskCachePath(fetch.url), m_clock()};
        job.along = fetch.along;
    }
    return job;
}

void ImageLoader::start(const QString& key, Fetch& fetch) {
    ++m_holding;
    fetch.started = true;
    Q_EMIT makingPicture(fetch.url, fetch.form.name);
    if (!fetch.fromDisk) {
        transfer(key);
        return;
    }
    fetch.attempt = m_nextAttempt++;
    QPointer<ImageLoader> self(this);
    Job job = jobFor(key, fetch, true);
    // An entry the large pictures' thread is still writing is read there, after it.
    if (job.large) {
        m_largeDecoder->start([self, job] { decode(self, job, QByteArray(), true, true); });
        return;
    }
    m_smallDecoder->start([gate = m_gate, self, job] { sortOut(gate, self, job, QByteArray()); });
}

void ImageLoader::transfer(const QString& key) {
    Fetch& fetch = m_fetches[key];
    fetch.attempt = m_nextAttempt++;
    if (!fetch.along)
        fetch.along = std::make_shared<Along>();
    // Pictures go by the same transport rules as every request: a picture that never ends,
    // drips or redirects to plain http fails instead of growing without bound.
    HttpTransport::Request request;
    request.url = fetch.url;
    request.rules = TransportRules::fromDeployment();
    request.lane = HttpTransport::Lane::Pictures;
    QPointer<ImageLoader> self(this);
    fetch.transfer = HttpTransport::shared().start(
        std::move(request),
        [self, gate = m_gate, job = jobFor(key, fetch, false)](HttpTransport::Result&& reply) {
            OptionalError failure = reply.error;
            if (!failure && (reply.status < 200 || reply.status >= 300))
                failure = TransportRules::error(UrlLoading::BadServerResponse);
            if (!failure) {
                // Straight to the decoding threads: the body never passes the main thread.
                QMutexLocker lock(&gate->mutex);
                if (gate->small) {
                    gate->small->start([gate, self, job, body = std::move(reply.body)] {
                        sortOut(gate, self, job, body);
                    });
                }
                return;
            }
            const bool forGood = refusesForGood(*failure);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, key = job.key, attempt = job.attempt, error = *failure, forGood] {
                    if (self)
                        self->transferFailed(key, attempt, error, forGood);
                },
                Qt::QueuedConnection);
        });
}

void ImageLoader::cancel(quint64 requestId) {
    const QString key = m_requestKeys.take(requestId);
    const auto it = m_fetches.find(key);
    if (key.isEmpty() || it == m_fetches.end())
        return;
    it->waiters.removeIf([requestId](const Waiter& waiter) { return waiter.id == requestId; });
    if (!it->waiters.isEmpty())
        return;
    const bool started = it->started;
    const quint64 transfer = it->transfer;
    m_fetches.erase(it); // what comes back of its attempt then finds nobody waiting
    for (auto followers = m_followers.begin(); followers != m_followers.end(); ++followers) {
        if (!followers->removeOne(key))
            continue;
        const auto led = m_fetches.constFind(followers.key());
        if (led != m_fetches.cend() && led->along) {
            QMutexLocker lock(&led->along->mutex);
            led->along->forms.remove(key);
        }
    }
    // Those that waited on its transfer fetch the picture themselves.
    releaseFollowers(key, std::nullopt);
    if (!started) {
        m_waiting.removeOne(key);
        startWaiting();
        return;
    }
    // Its room is given back when the attempt comes back, cancelled or decoded.
    if (transfer)
        HttpTransport::shared().cancel(transfer);
}

void ImageLoader::transferFailed(const QString& key, quint64 attempt, const Error& error,
                                 bool forGood) {
    --m_holding;
    const auto it = m_fetches.find(key);
    if (it != m_fetches.end() && it->attempt == attempt) {
        if (forGood)
            m_refused.insert(keyOf(it->url), new Error(error));
        complete(key, Image(), error);
        releaseFollowers(key, error);
    }
    startWaiting();
}

void ImageLoader::roomMoved() {
    --m_holding;
    startWaiting();
}

void ImageLoader::decoded(const QString& key, quint64 attempt, bool fromDisk,
                          const Decoded& outcome) {
    const Image& image = outcome.image;
    auto it = m_fetches.find(key);
    const bool waited = it != m_fetches.end() && it->attempt == attempt;
    if (waited)
        it->transfer = 0;
    if (waited && image.isNull() && fromDisk) {
        // Unreadable entry: fetch it again, in its room (taken again where it had moved).
        QFile::remove(diskCachePath(it->url));
        if (!outcome.heldRoom)
            ++m_holding;
        transfer(key);
        return;
    }
    if (outcome.heldRoom)
        --m_holding; // the body goes with this call
    if (waited) {
        if (image.isNull()) {
            const Error error = TransportRules::error(UrlLoading::CannotDecodeContentData);
            if (outcome.undecodable)
                m_refused.insert(keyOf(it->url), new Error(error));
            complete(key, Image(), error);
            releaseFollowers(key, error);
        } else {
            if (!fromDisk) {
                if (m_keptLately.size() >= 64)
                    m_keptLately.clear();
                m_keptLately.insert(keyOf(it->url), outcome.large);
            }
            if (it->form.keptInMemory)
                m_memory.insert(key, new Image(image), costOf(image));
            complete(key, image, std::nullopt);
            releaseFollowers(key, std::nullopt, outcome.along);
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

QString ImageLoader::transferOf(const QUrl& url, const QString& except) const {
    for (auto it = m_fetches.cbegin(); it != m_fetches.cend(); ++it)
        if (it.key() != except && !it->fromDisk && it->url == url)
            return it.key();
    return QString();
}

void ImageLoader::releaseFollowers(const QString& key, const OptionalError& failure,
                                   const QHash<QString, Image>& made) {
    const QStringList followers = m_followers.take(key);
    for (const QString& follower : followers) {
        const auto it = m_fetches.find(follower);
        if (it == m_fetches.end() || it->started)
            continue;
        if (failure) {
            complete(follower, Image(), *failure);
            continue;
        }
        if (const auto picture = made.constFind(follower); picture != made.cend()) {
            if (it->form.keptInMemory)
                m_memory.insert(follower, new Image(*picture), costOf(*picture));
            complete(follower, *picture, std::nullopt);
            continue;
        }
        it->fromDisk =
            m_keptLately.contains(keyOf(it->url)) || QFile::exists(diskCachePath(it->url));
        m_waiting.append(follower);
    }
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
