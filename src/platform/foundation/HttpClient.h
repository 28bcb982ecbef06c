#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

class QThread;
class HttpClientWorker;
struct HttpClientLink;

// A running transfer. The client keeps it until its callback has been delivered.
class HttpTask {
public:
    // The address of the request as sent (query included for GET).
    QUrl currentUrl() const { return m_url; }
    // Aborts the transfer; its failure callback then receives the cancellation error (unless its
    // outcome was already settled). Callable from any thread, also after the client is gone.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

private:
    friend class HttpClient;
    friend class HttpClientWorker;
    QUrl m_url;
    std::atomic<bool> m_cancelled{false};
    // Set once before the task is handed out, read-only afterwards: posts the abort to the
    // thread of the transfers (a no-op once the client is destroyed).
    std::function<void()> m_abort;
};

// The one HTTP client of the process, created on the main thread. Transfers run there on a
// QNetworkAccessManager, whose own thread does the socket work; a large body is parsed on a
// network thread of the client's own, which also serves the blocking lookup. Callbacks arrive on
// the main thread, exactly once per task and never inside the call that started it. Destroy it
// on the main thread: it aborts what is still running and delivers nothing afterwards.
// GET sends the parameters in the query, POST as a form body; keys and values are percent-encoded
// by hand because QUrlQuery would leave "+" as it is, which servers read as a blank.
class HttpClient : public QObject {
    Q_OBJECT
public:
    // reply: the parsed JSON, or Undefined for an empty body.
    using Success = std::function<void(const QJsonValue& reply)>;
    using Failure = std::function<void(const Error& error)>;

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // Stops the client for good, on the thread that owns it: what is running is aborted with no
    // callback, and every later request, getSynchronously() included, fails at once with the
    // shut-down error. The client itself stays valid, so a worker still holding it may go on
    // calling it until its owner destroys it. Later calls do nothing.
    void shutDown();

    // A transfer that stalls this long fails with UrlLoading::TimedOut. 0 disables it.
    void setTransferTimeout(int milliseconds);
    int transferTimeout() const { return m_timeoutMs.load(); }
    // A transfer still running this long after it started fails with UrlLoading::TimedOut, even
    // while bytes keep trickling in. 0 disables it.
    void setTransferDeadline(int milliseconds);
    int transferDeadline() const { return m_deadlineMs.load(); }
    // A reply body longer than this fails with UrlLoading::DataLengthExceedsMaximum as soon as
    // its announced length or the bytes received pass it; nothing more is buffered. 0 disables.
    void setMaximumBodySize(qint64 bytes);
    qint64 maximumBodySize() const { return m_maxBodyBytes.load(); }
    // Redirects are followed only to addresses that AddressRule allows, at most this many hops;
    // a refused hop fails with UrlLoading::SecureConnectionRequired and is never contacted.
    static constexpr int MaximumRedirects = 5;

    // Create and start a task. Callable from any thread and never waits: from another thread
    // the start is posted to the main thread.
    std::shared_ptr<HttpTask> GET(const QString& url, const QVariantMap& parameters,
                                  Success success, Failure failure);
    std::shared_ptr<HttpTask> POST(const QString& url, const QVariantMap& parameters,
                                   Success success, Failure failure);

    struct RawResult {
        int status = 0;
        QByteArray body;
        OptionalError error; // connection-level failures only
    };
    // Blocking GET for the gateway lookup: the calling worker thread waits on a semaphore while
    // the network thread does the transfer. Must not be called on the network thread.
    RawResult getSynchronously(const QUrl& url);

    // Runs `work` on the thread where transfers start (the main thread): at once when called
    // there, else queued; false when the client is shutting down.
    bool runWhereTransfersStart(std::function<void()> work);

    // Percent-encoding of one key or value: everything but A-Z a-z 0-9 - . _ ~ is escaped.
    static QByteArray percentEncode(const QString& text);
    // "k1=v1&k2=v2" with keys in ascending order; values are written with Values::describe.
    static QByteArray queryString(const QVariantMap& parameters);

    // Content types accepted as JSON.
    static const QStringList& acceptableContentTypes();

private:
    std::shared_ptr<HttpTask> startTask(bool post, const QString& url,
                                        const QVariantMap& parameters, Success success,
                                        Failure failure);

    HttpClientWorker* m_worker = nullptr;
    QThread* m_networkThread = nullptr;
    HttpClientWorker* m_networkWorker = nullptr;
    // Shared with tasks and queued deliveries: whether the client is alive, and the workers to
    // post to.
    std::shared_ptr<HttpClientLink> m_link;
    // Main-thread context of the callback deliveries; destroying it drops those still queued.
    QObject* m_delivery = nullptr;
    std::atomic<bool> m_shutDown{false};
    std::atomic<int> m_timeoutMs{30000};
    std::atomic<int> m_deadlineMs{60000};
    std::atomic<qint64> m_maxBodyBytes{4 * 1024 * 1024};
};
