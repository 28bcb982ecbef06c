#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/TransportRules.h"

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>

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
    QUrl m_url;
    std::atomic<bool> m_cancelled{false};
    // The transport's id of the transfer, once it has started.
    std::atomic<quint64> m_transfer{0};
};

// The request layer's client, created on the main thread: JSON requests over HttpTransport, the
// process's one HTTP client. A transfer runs on the transport's network thread, which also
// checks the status and the content type and parses the body, so a round trip crosses threads
// only there and back. Callbacks arrive on the main thread, exactly once per task and never
// inside the call that started it. Destroy it on the main thread: it aborts what is still
// running and delivers nothing afterwards.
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

    // A transfer that stalls this long fails with UrlLoading::TimedOut, counted from its turn
    // (TransportRules::stallMs). 0 disables it.
    void setTransferTimeout(int milliseconds);
    int transferTimeout() const { return m_timeoutMs.load(); }
    // After this long holding its turns, trickling or not: UrlLoading::TimedOut. 0 disables it.
    void setTransferDeadline(int milliseconds);
    int transferDeadline() const { return m_deadlineMs.load(); }
    // A reply body longer than this fails with UrlLoading::DataLengthExceedsMaximum as soon as
    // its announced length or the bytes received pass it; nothing more is buffered. 0 disables.
    void setMaximumBodySize(qint64 bytes);
    qint64 maximumBodySize() const { return m_maxBodyBytes.load(); }
    // Redirects are followed only to addresses that AddressRule allows, at most this many hops;
    // a refused hop fails with UrlLoading::SecureConnectionRequired and is never contacted.
    static constexpr int MaximumRedirects = TransportRules::MaximumRedirects;

    // Create and start a task. Callable from any thread and never waits: the transport's network
    // thread takes it from there.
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

    // Shared with transfers and queued deliveries: whether the client is alive, and its
    // transfers still running.
    std::shared_ptr<HttpClientLink> m_link;
    // Main-thread context of the work posted by runWhereTransfersStart().
    QObject* m_mainContext = nullptr;
    std::atomic<bool> m_shutDown{false};
    std::atomic<int> m_timeoutMs{30000};
    std::atomic<int> m_deadlineMs{60000};
    std::atomic<qint64> m_maxBodyBytes{4 * 1024 * 1024};
};
