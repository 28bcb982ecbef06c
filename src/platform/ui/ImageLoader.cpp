#include "platform/ui/ImageLoader.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransportRules.h"
#include "platform/ui/DecodingLane.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// Lists keep their pictures at the size they show them (a growth post's square is under 1 MB at
// one pixel per point, 2.2 MB at two), so this holds several screens of them.
constexpr int MemoryCacheKilobytes = 32 * 1024;
// Transfers under way at once, each holding up to the reply cap (4 MB by default): a server's
// turns in the pictures' lane, so that none waits for the loader while its server has a turn
// free, and four servers' in all, so that a screen of pictures from endless servers holds no
// more than 64 MB of bodies in transfer. A body that has come no longer counts, whatever waits
// for its decoding.
constexpr int TransfersPerServer = 4;
constexpr int MaxTransfers = 16;
// Addresses remembered as giving no picture: a few hundred bytes each.
constexpr int MaxRefusedAddresses = 1024;
// A picture of at most this many pixels decodes on the small pictures' thread, in milliseconds;
// a larger one may take a second.
constexpr qint64 SmallPicturePixels = 1024 * 1024;
// A decoding of the small pictures' lane that runs longer than this, while others wait, goes on
// beside them: an avatar takes a few milliseconds. A large picture takes up to seconds by right,
// so one of those is left longer before it gives way.
constexpr std::chrono::milliseconds SmallSlowAfter{50};
constexpr std::chrono::milliseconds LargeSlowAfter{500};
// Small pictures whose decoding proved slow that go on beside the next ones at once, each at most
// a megapixel: the rest wait for them.
constexpr int SmallSlowThreads = 2;
// Sorting a body by its header comes before any decoding in the small pictures' lane, the
// smallest body first: a large one may be set aside on disk as it is sorted.
constexpr qint64 SortFirst = -(qint64(1) << 40);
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

// Writes a transferred body as its disk entry. Runs on a decoding thread, not on the main thread,
// and unsynced, so that no picture waits long for its file. The entry is written under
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
    // For a transfer: the other forms that wait on it.
    std::shared_ptr<Along> along;
    std::function<void(const QUrl& url)> watch;
};

struct ImageLoader::DecoderGate {
    QMutex mutex;
    // None once the loader goes. Taken out under the mutex and used outside it: queueing a
    // body may write it to a file, which must hold no transfer back.
    std::shared_ptr<DecodingLane> small;
    std::shared_ptr<DecodingLane> large;

    std::shared_ptr<DecodingLane> lane(bool small) {
        QMutexLocker lock(&mutex);
        return small ? this->small : large;
    }
};

struct ImageLoader::Decoder {
    // First in the small pictures' lane: reads the disk entry the job names, if any, and queues
    // the decoding there, or in the large pictures' lane when its header tells more pixels than
    // a small picture has.
    static void sortOut(const std::shared_ptr<DecoderGate>& gate,
                        const QPointer<ImageLoader>& loader, Job job, QByteArray data);
    // Decodes a body and puts it in its form, on the lane's thread it runs on, and keeps a
    // transferred one as its disk entry; decoded() gets the outcome on the main thread, unless
    // the loader has gone by then. False when the lane cut it short (no outcome: it runs again).
    static bool decode(const QPointer<ImageLoader>& loader, const Job& job, const QByteArray& data,
                       const DecodingLane::Run& run);
};

void ImageLoader::Decoder::sortOut(const std::shared_ptr<DecoderGate>& gate,
                                   const QPointer<ImageLoader>& loader, Job job, QByteArray data) {
    // A body that waits past its lane's bound waits beside the entry it is kept in once it
    // decodes (a read entry beside itself).
    const QString beside = job.fromDisk ? job.diskPath : job.entry.path;
    if (!job.diskPath.isEmpty()) {
        data = readEntry(job.diskPath);
        job.diskPath.clear();
    }
    const QSize stored = Image::storedSize(data);
    const qint64 pixels = stored.isValid() ? qint64(stored.width()) * stored.height() : 0;
    // Refused by its header at once, however large it says it is.
    const bool small = pixels <= SmallPicturePixels || pixels > Image::MaximumPixels;
    const qint64 order = data.size();
    const std::shared_ptr<DecodingLane> lane = gate->lane(small);
    if (!lane)
        return;
    lane->queue(std::move(data), order, beside,
                [loader, job](const QByteArray& body, const DecodingLane::Run& run) {
                    return decode(loader, job, body, run);
                });
    // Set aside or not, the body is sorted: a transfer held back by the bodies waiting in memory
    // may start.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [loader] {
            if (loader)
                loader->startWaiting();
        },
        Qt::QueuedConnection);
}

bool ImageLoader::Decoder::decode(const QPointer<ImageLoader>& loader, const Job& job,
                                  const QByteArray& data, const DecodingLane::Run& run) {
    if (job.watch)
        job.watch(job.url);
    // Cut short before its decoding began (held up, by a slow disk say): its clock would start
    // past the bound and never reach it.
    if (run.cutShort())
        return false;
    Decoded outcome;
    QHash<QString, ImageForm> along;
    if (job.along) {
        QMutexLocker lock(&job.along->mutex);
        job.along->closed = true;
        along = job.along->forms;
    }
    Image::Decoding decoding;
    decoding.size = job.form.decodedSize;
    decoding.clock = [&run] { return run.clock(); };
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
    // Cut short for the pictures behind it: it is decoded again later, to its end.
    if (image.isNull() && run.cutShort())
        return false;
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
    // The entry is in place before the picture is told to have come, so another form of it, or
    // another view's load, reads it there whichever thread decoded it.
    if (!image.isNull() && !job.entry.path.isEmpty())
        keepOnDisk(job.entry, data);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [loader, key = job.key, attempt = job.attempt, fromDisk = job.fromDisk, outcome] {
            if (loader)
                loader->decoded(key, attempt, fromDisk, outcome);
        },
        Qt::QueuedConnection);
    return true;
}

ImageLoader::ImageLoader(QObject* parent)
    : QObject(parent)
    // Half the bodies waiting in memory each: a small picture's is seldom more than kilobytes.
    , m_smallDecoder(std::make_shared<DecodingLane>(
          DecodingLane::Limits{SmallSlowThreads, SmallSlowAfter, WaitingBodyBytes / 2}))
    // One large picture decoded at once: tens or hundreds of megabytes each.
    , m_largeDecoder(std::make_shared<DecodingLane>(
          DecodingLane::Limits{0, LargeSlowAfter, WaitingBodyBytes / 2}))
    , m_gate(std::make_shared<DecoderGate>())
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
    , m_memory(MemoryCacheKilobytes)
    , m_refused(MaxRefusedAddresses) {
    m_gate->small = m_smallDecoder;
    m_gate->large = m_largeDecoder;
}

ImageLoader::~ImageLoader() {
    {
        // A transfer that ends from now on hands its body to nobody, nor does the small
        // pictures' lane hand one on.
        QMutexLocker lock(&m_gate->mutex);
        m_gate->small = nullptr;
        m_gate->large = nullptr;
    }
    // Decodes still waiting are dropped; those under way end before the loader goes, and with
    // them whatever they held of the lanes, so that the lanes go here.
    m_smallDecoder->stop();
    m_largeDecoder->stop();
    m_smallDecoder->finish();
    m_largeDecoder->finish();
    m_smallDecoder.reset();
    m_largeDecoder.reset();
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

qint64 ImageLoader::waitingBodyBytes() const {
    return m_smallDecoder->waitingBytesInMemory() + m_largeDecoder->waitingBytesInMemory();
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
    const bool onDisk = QFile::exists(diskCachePath(url));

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
        start(key, fetch);
    }
    return id;
}

QString ImageLoader::serverOf(const QUrl& url) {
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

bool ImageLoader::hasTurn(const QUrl& url) const {
    // Past the bound of bodies waiting in memory the decoding threads cannot keep up even by
    // setting bodies aside (a flood of bodies that each take a moment to refuse): a transfer
    // would only add to them, so the next one starts as they go.
    return m_inTransfer < MaxTransfers && m_turns.value(serverOf(url)) < TransfersPerServer &&
           waitingBodyBytes() < WaitingBodyBytes;
}

void ImageLoader::startWaiting() {
    for (auto it = m_waiting.begin(); it != m_waiting.end() && m_inTransfer < MaxTransfers;) {
        const auto fetch = m_fetches.find(*it);
        if (fetch == m_fetches.end()) {
            it = m_waiting.erase(it);
        } else if (hasTurn(fetch->url)) {
            const QString key = *it;
            it = m_waiting.erase(it);
            transfer(key);
        } else {
            ++it; // its server's turns are taken: the next server's may not be
        }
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
    } else {
        job.entry = {diskCacheDirectory(), diskCachePath(fetch.url), m_clock()};
        job.along = fetch.along;
    }
    return job;
}

void ImageLoader::start(const QString& key, Fetch& fetch) {
    fetch.started = true;
    Q_EMIT makingPicture(fetch.url, fetch.form.name);
    if (!fetch.fromDisk) {
        askToTransfer(key, fetch);
        return;
    }
    fetch.attempt = m_nextAttempt++;
    QPointer<ImageLoader> self(this);
    Job job = jobFor(key, fetch, true);
    m_smallDecoder->queue(QByteArray(), SortFirst, QString(),
                          [gate = m_gate, self, job](const QByteArray&, const DecodingLane::Run&) {
                              Decoder::sortOut(gate, self, job, QByteArray());
                              return true;
                          });
}

void ImageLoader::askToTransfer(const QString& key, Fetch& fetch) {
    if (hasTurn(fetch.url)) {
        transfer(key);
        return;
    }
    // Its attempt is made when the transfer starts: none comes back meanwhile.
    fetch.attempt = 0;
    m_waiting.append(key);
}

void ImageLoader::transfer(const QString& key) {
    Fetch& fetch = m_fetches[key];
    fetch.attempt = m_nextAttempt++;
    if (!fetch.along)
        fetch.along = std::make_shared<Along>();
    const QString server = serverOf(fetch.url);
    ++m_turns[server];
    ++m_inTransfer;
    m_turnOf.insert(fetch.attempt, server);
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
                if (const std::shared_ptr<DecodingLane> lane = gate->lane(true)) {
                    const qint64 order = SortFirst + reply.body.size();
                    lane->queue(
                        std::move(reply.body), order, QString(),
                        [gate, self, job](const QByteArray& body, const DecodingLane::Run&) {
                            Decoder::sortOut(gate, self, job, body);
                            return true;
                        });
                }
                // Its turn goes to the next transfer at once, whatever waits for the decoding.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, attempt = job.attempt] {
                        if (self)
                            self->transferEnded(attempt);
                    },
                    Qt::QueuedConnection);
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

void ImageLoader::transferEnded(quint64 attempt) {
    const auto turn = m_turnOf.find(attempt);
    if (turn == m_turnOf.end())
        return;
    if (--m_turns[*turn] <= 0)
        m_turns.remove(*turn);
    --m_inTransfer;
    m_turnOf.erase(turn);
    startWaiting();
}

void ImageLoader::cancel(quint64 requestId) {
    const QString key = m_requestKeys.take(requestId);
    const auto it = m_fetches.find(key);
    if (key.isEmpty() || it == m_fetches.end())
        return;
    it->waiters.removeIf([requestId](const Waiter& waiter) { return waiter.id == requestId; });
    if (!it->waiters.isEmpty())
        return;
    const quint64 transfer = it->transfer;
    m_fetches.erase(it); // what comes back of its attempt then finds nobody waiting
    m_waiting.removeOne(key);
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
    // Its turn is given back when the transfer comes back, cancelled or not.
    if (transfer)
        HttpTransport::shared().cancel(transfer);
}

void ImageLoader::transferFailed(const QString& key, quint64 attempt, const Error& error,
                                 bool forGood) {
    const auto it = m_fetches.find(key);
    if (it != m_fetches.end() && it->attempt == attempt) {
        if (forGood)
            m_refused.insert(keyOf(it->url), new Error(error));
        complete(key, Image(), error);
        releaseFollowers(key, error);
    }
    transferEnded(attempt);
}

void ImageLoader::decoded(const QString& key, quint64 attempt, bool fromDisk,
                          const Decoded& outcome) {
    // A body has gone from the waiting ones.
    const auto next = qScopeGuard([this] { startWaiting(); });
    const Image& image = outcome.image;
    auto it = m_fetches.find(key);
    const bool waited = it != m_fetches.end() && it->attempt == attempt;
    if (!waited)
        return;
    it->transfer = 0;
    if (image.isNull() && fromDisk) {
        // Unreadable entry: fetch it again.
        QFile::remove(diskCachePath(it->url));
        it->fromDisk = false;
        askToTransfer(key, *it);
        return;
    }
    if (image.isNull()) {
        const Error error = TransportRules::error(UrlLoading::CannotDecodeContentData);
        if (outcome.undecodable)
            m_refused.insert(keyOf(it->url), new Error(error));
        complete(key, Image(), error);
        releaseFollowers(key, error);
        return;
    }
    if (it->form.keptInMemory)
        m_memory.insert(key, new Image(image), costOf(image));
    complete(key, image, std::nullopt);
    releaseFollowers(key, std::nullopt, outcome.along);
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
        it->fromDisk = QFile::exists(diskCachePath(it->url));
        start(follower, *it);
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
