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

class DecodingLane;

// Fetches pictures by address through a memory cache and a disk cache. Only http and https
// addresses are fetched: an address from a server must never make the app read a local file.
// Requests for the same address share one transfer; a transferred body goes from the transport's
// network thread straight to the decoding threads, and only the decoded picture comes to the main
// thread, where the completions run. No picture waits for another's decoding: a transfer's turn
// ends with its body, and the bodies waiting for their decoding are held within
// WaitingBodyBytes, the rest in files beside the disk entries. Main thread only.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const Image& image, const OptionalError& error)>;

    // Disk entries older than this are removed by removeExpiredDiskEntries().
    static constexpr qint64 DiskEntryLifetimeSeconds = 7 * 24 * 60 * 60;
    // What the bodies waiting for their decoding hold in memory together, at most (half for each
    // decoding lane): four bodies at the default reply cap.
    static constexpr qint64 WaitingBodyBytes = 16 * 1024 * 1024;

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
    // The bytes of the bodies waiting for their decoding in memory (see WaitingBodyBytes).
    qint64 waitingBodyBytes() const;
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
        bool started = false;  // false while it waits on another form's transfer
        // The attempt under way (a transfer and its decoding, or a read of the disk entry):
        // what comes back for another one is not this fetch's. None while it waits for a turn.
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
        // The forms along the transfer made from the same decoding, by their fetches' keys.
        QHash<QString, Image> along;
    };

    // A transfer's turn is its server's (scheme, host and port).
    static QString serverOf(const QUrl& url);
    // Whether a transfer from the address's server may start now: its server has a turn free,
    // and the bodies waiting in memory are within their bound.
    bool hasTurn(const QUrl& url) const;
    // Starts the transfers waiting for a turn that may start.
    void startWaiting();
    void start(const QString& key, Fetch& fetch);
    // Transfers at once where the fetch's server has a turn free, else once it has.
    void askToTransfer(const QString& key, Fetch& fetch);
    void transfer(const QString& key);
    Job jobFor(const QString& key, const Fetch& fetch, bool fromDisk) const;
    // What runs in the decoding lanes.
    struct Decoder;
    // Each started attempt comes back exactly once, through one of these two. `forGood` and
    // `undecodable`: the address has no picture at a later visit either.
    void transferFailed(const QString& key, quint64 attempt, const Error& error, bool forGood);
    void decoded(const QString& key, quint64 attempt, bool fromDisk, const Decoded& outcome);
    // The transfer of the attempt ended, its body handed on or not: its turn goes to the next.
    void transferEnded(quint64 attempt);
    void complete(const QString& key, const Image& image, const OptionalError& error);
    // The fetch of the address in another form whose transfer is on its way, if any.
    QString transferOf(const QUrl& url, const QString& except) const;
    // The fetches waiting on the transfer of `key`: completed with its failure or with their
    // form made from its decoding (`made`), or else started, reading its disk entry where it was
    // kept.
    void releaseFollowers(const QString& key, const OptionalError& failure,
                          const QHash<QString, Image>& made = {});

    // Two lanes decode the bodies, away from the screens, the cheapest waiting first: one the
    // small pictures (an avatar, a thumbnail), the other the large ones, so that no small
    // picture waits behind a large one's decoding, and no more than one large picture is
    // decoded at once. In either, a decoding that proves slow gives way to the others.
    std::shared_ptr<DecodingLane> m_smallDecoder;
    std::shared_ptr<DecodingLane> m_largeDecoder;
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
    QHash<quint64, QString> m_requestKeys;
    // Transfers under way, by server and in all, and the server of each by its attempt; the
    // fetches waiting for a turn, in the order they asked.
    QHash<QString, int> m_turns;
    int m_inTransfer = 0;
    QHash<quint64, QString> m_turnOf;
    QList<QString> m_waiting;
    quint64 m_nextId = 1;
    quint64 m_nextAttempt = 1;
};
