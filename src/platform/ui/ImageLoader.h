#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageForm.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <functional>
#include <memory>

class QThreadPool;

// Fetches pictures by address through a memory cache and a disk cache. Only http and https
// addresses are fetched: an address from a server must never make the app read a local file.
// Requests for the same address share one transfer; a transferred body goes from the transport's
// network thread straight to the decoding threads, and only the decoded picture comes to the main
// thread, where the completions run. Main thread only.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const Image& image, const OptionalError& error)>;

    // Disk entries older than this are removed by removeExpiredDiskEntries().
    static constexpr qint64 DiskEntryLifetimeSeconds = 7 * 24 * 60 * 60;

    // Where a transferred picture is kept and the time it is stamped with, handed to the
    // decoding thread that writes it.
    struct DiskEntry {
        QString directory;
        QString path;
        QDateTime stamp;
    };

    explicit ImageLoader(QObject* parent = nullptr);
    ~ImageLoader() override;

    // The loader that views use unless given another.
    static ImageLoader* shared();

    // Below the app's own folders unless set, so a test's fresh root brings a fresh cache.
    QString diskCacheDirectory() const;
    void setDiskCacheDirectory(const QString& path);
    void setClock(std::function<QDateTime()> clock);

    static bool isFetchable(const QUrl& url);
    // The file an address is kept in: a hash of the address, so no part of it reaches the path.
    QString diskCachePath(const QUrl& url) const;

    // What a load does with an address that gave no picture for good before: completes at once
    // with the error it gave, or asks for it again (a view that must show a picture put back at
    // its address, whatever it failed with before).
    enum class Failed { Remembered, AskedAgain };

    // Completes at once (before returning 0) from the memory cache, or with an error for an
    // address that is not fetched or that gave no picture for good before; otherwise
    // returns a request id for cancel() and completes later. A picture on disk but not in memory
    // is read and decoded on a decoding thread, never on the main thread, so it completes
    // later too. A cancelled request never completes.
    quint64 load(const QUrl& url, Completion completion);
    // The same in the given form, made on a decoding thread.
    quint64 load(const QUrl& url, const ImageForm& form, Completion completion,
                 Failed failed = Failed::Remembered);
    void cancel(quint64 requestId);

    Image cachedImage(const QUrl& url) const;
    // Addresses being fetched now.
    int pendingCount() const { return int(m_fetches.size()); }
    void clearMemoryCache();
    // Removes disk entries last written more than a week before the clock's now; returns how many.
    int removeExpiredDiskEntries();
    // Called on a decoding thread as each picture's decoding begins, with its address: a test
    // holds a decoding there. Set before loading.
    void setDecodeWatch(std::function<void(const QUrl& url)> watch) { m_watch = std::move(watch); }

Q_SIGNALS:
    // A picture is being made in a form: transferred and decoded, or read from its disk entry and
    // decoded; a form made from another's decoding of the same transfer is not told apart.
    // `form` is the form's name, empty for the picture as decoded.
    void makingPicture(const QUrl& url, const QString& form);

private:
    struct Waiter {
        quint64 id;
        Completion completion;
    };
    // Other forms of an address made from the one decoding of its transfer.
    struct Along;
    struct Fetch {
        QUrl url;
        ImageForm form;
        bool fromDisk = false; // decoded from its disk entry, not transferred
        bool started = false;  // false while it waits for room (m_holding)
        // The attempt under way (a transfer and its decoding, or a read of the disk entry):
        // what comes back for another one is not this fetch's.
        quint64 attempt = 0;
        quint64 transfer = 0; // the transport's id while a transfer may run
        QList<Waiter> waiters;
        // The forms of the address that wait on this fetch's transfer and are made from its
        // decoding (see Along).
        std::shared_ptr<Along> along;
    };
    // What the decoding threads need to know of a fetch.
    struct Job;
    // The decoding threads as the network thread reaches them, for as long as the loader lives.
    struct DecoderGate;
    // What a decoding thread hands back of a job.
    struct Decoded {
        Image image;
        // A transferred body that gave no picture (it does not decode, the picture is larger than
        // a picture may be, or its decoding ran past its time), whatever its form then made.
        bool undecodable = false;
        // Whether the attempt still held its room here (see roomMoved).
        bool heldRoom = true;
        // Decoded on the large pictures' thread, which kept its disk entry.
        bool large = false;
        // The forms along the transfer made from the same decoding, by their fetches' keys.
        QHash<QString, Image> along;
    };

    // Starts waiting fetches while there is room for them.
    void startWaiting();
    void start(const QString& key, Fetch& fetch);
    void transfer(const QString& key);
    Job jobFor(const QString& key, const Fetch& fetch, bool fromDisk) const;
    // On the small pictures' thread: reads the disk entry the job names, if any, and decodes the
    // picture there, or hands it to the large pictures' thread when its header tells more pixels
    // than a small picture has.
    static void sortOut(const std::shared_ptr<DecoderGate>& gate,
                        const QPointer<ImageLoader>& loader, Job job, QByteArray data);
    // Decodes a body, or the disk entry the job names, and puts it in its form, on the thread it
    // runs on; decoded() gets the outcome on the main thread, unless the loader has gone by then.
    static void decode(const QPointer<ImageLoader>& loader, const Job& job, QByteArray data,
                       bool heldRoom, bool large);
    // Each started attempt comes back exactly once, through one of these two. `forGood` and
    // `undecodable`: the address has no picture at a later visit either.
    void transferFailed(const QString& key, quint64 attempt, const Error& error, bool forGood);
    void decoded(const QString& key, quint64 attempt, bool fromDisk, const Decoded& outcome);
    // A body handed to the large pictures' thread takes room of that thread's own: its room here
    // is given to the next picture waiting.
    void roomMoved();
    void complete(const QString& key, const Image& image, const OptionalError& error);
    // The fetch of the address in another form whose transfer is on its way, if any.
    QString transferOf(const QUrl& url, const QString& except) const;
    // The fetches waiting on the transfer of `key`: completed with its failure or with their
    // form made from its decoding (`made`), or else started, reading its disk entry where it was
    // kept.
    void releaseFollowers(const QString& key, const OptionalError& failure,
                          const QHash<QString, Image>& made = {});

    // Two threads decode the bodies, away from the screens, each in the order the transfers
    // ended: one the small pictures (an avatar, a thumbnail), the other the large ones, so that
    // no small picture waits behind a large one's decoding, and no more than one large picture
    // is decoded at once.
    QThreadPool* m_smallDecoder;
    QThreadPool* m_largeDecoder;
    std::shared_ptr<DecoderGate> m_gate;
    std::function<void(const QUrl& url)> m_watch;
    QString m_diskDirectory;
    std::function<QDateTime()> m_clock;
    QCache<QString, Image> m_memory;
    // Addresses that gave no picture for good (the reply over the cap, or a whole reply that does
    // not decode or holds more pixels than a picture may have), by address, with the error they
    // gave: completed at once from then on, like the memory cache, instead of being fetched at
    // every visit. Missing pictures are not kept here: one put back at its address must show at
    // the next visit. The most recently asked are kept, so a server of endless such addresses
    // cannot grow it.
    QCache<QString, Error> m_refused;
    QHash<QString, Fetch> m_fetches;
    // Views of one picture at different sizes ask for it in different forms at once: the later
    // ones wait for the first one's transfer, by its key, and are made from its one decoding, or
    // read from its disk entry when they came after the decoding began, instead of transferring
    // the same body again.
    QHash<QString, QStringList> m_followers;
    // Addresses whose transferred body decoded lately, and whether on the large pictures'
    // thread. A decoding thread writes the disk entry right after the picture, before any job
    // queued on it later, so another form of it is read there even while the entry is being
    // written; one that is not there after all is fetched, as an unreadable entry is. A few are
    // kept.
    QHash<QString, bool> m_keptLately;
    QHash<quint64, QString> m_requestKeys;
    // Attempts whose body is on its way or being decoded: each may hold a reply up to the
    // transport's cap, so their number bounds what all pictures together hold. The rest wait
    // in m_waiting, oldest first. An attempt holds its room until it comes back, also when its
    // fetch was cancelled meanwhile, or until its body moves to the large pictures' thread's
    // own room, which bounds the bytes of the bodies it holds.
    int m_holding = 0;
    QList<QString> m_waiting;
    quint64 m_nextId = 1;
    quint64 m_nextAttempt = 1;
};
