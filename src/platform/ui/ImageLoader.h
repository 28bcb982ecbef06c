#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageForm.h"

#include <QCache>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QThreadPool;
class TransferGuard;

// Fetches pictures by address through a memory cache and a disk cache. Only http and https
// addresses are fetched: an address from a server must never make the app read a local file.
// Requests for the same address share one transfer; bodies are decoded on a worker thread and
// the completions run on the main thread. Main thread only.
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

    // Completes at once (before returning 0) from the memory or disk cache or with an error for
    // an address that is not fetched; otherwise returns a request id for cancel() and completes
    // later. A cancelled request never completes.
    quint64 load(const QUrl& url, Completion completion);
    // The same in the given form. A picture on disk but not in memory is read, decoded and made
    // on the decoding thread too, so it completes later.
    quint64 load(const QUrl& url, const ImageForm& form, Completion completion);
    void cancel(quint64 requestId);

    Image cachedImage(const QUrl& url) const;
    // Addresses being fetched now.
    int pendingCount() const { return int(m_fetches.size()); }
    void clearMemoryCache();
    // Removes disk entries last written more than a week before the clock's now; returns how many.
    int removeExpiredDiskEntries();

private:
    struct Waiter {
        quint64 id;
        Completion completion;
    };
    struct Fetch {
        QUrl url;
        ImageForm form;
        bool fromDisk = false;          // decoded from its disk entry, not transferred
        bool started = false;           // false while it waits for room (m_holding)
        QNetworkReply* reply = nullptr; // none once the body is being decoded
        bool decoding = false;
        QList<Waiter> waiters;
    };

    // Starts waiting fetches while there is room for them.
    void startWaiting();
    void start(const QString& key, Fetch& fetch);
    void transfer(const QString& key);
    void decode(const QString& key, const QByteArray& data, const QString& diskPath);
    void finished(const QString& key, QNetworkReply* reply, TransferGuard* guard);
    void quiet(QNetworkReply* reply);
    void decoded(const QString& key, const QString& diskPath, const Image& image);
    void complete(const QString& key, const Image& image, const OptionalError& error);

    QNetworkAccessManager* m_network;
    // One thread decodes the bodies, in the order their transfers ended, away from the screens.
    QThreadPool* m_decoder;
    QString m_diskDirectory;
    std::function<QDateTime()> m_clock;
    QCache<QString, Image> m_memory;
    QHash<QString, Fetch> m_fetches;
    QHash<quint64, QString> m_requestKeys;
    // Fetches whose body is on its way or being decoded: each may hold a reply up to the
    // transport's cap, so their number bounds what all pictures together hold. The rest wait
    // in m_waiting, oldest first.
    int m_holding = 0;
    QList<QString> m_waiting;
    quint64 m_nextId = 1;
};
