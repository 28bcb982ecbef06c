#include "platform/foundation/HttpClient.h"

#include "platform/foundation/AddressRule.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <utility>

// What tasks and queued deliveries share with the client. `alive` turns false when the client
// starts shutting down; `worker` is cleared under the mutex before the worker goes away, so a
// late HttpTask::cancel() posts to nothing.
struct HttpClientLink {
    std::atomic<bool> alive{true};
    QMutex mutex;
    QObject* worker = nullptr;

    // Runs `call` on the network thread later; false when the client is gone.
    template <typename F>
    bool post(F&& call) {
        QMutexLocker lock(&mutex);
        if (!worker)
            return false;
        return QMetaObject::invokeMethod(worker, std::forward<F>(call), Qt::QueuedConnection);
    }
};

namespace {

Error urlLoadingError(int code, const QString& message) {
    return Error(UrlLoading::Domain, code, message);
}

Error timedOutError() {
    return urlLoadingError(UrlLoading::TimedOut, QStringLiteral("The request timed out."));
}

Error cancelledError() {
    return urlLoadingError(UrlLoading::Cancelled, QStringLiteral("cancelled"));
}

Error tooLargeError(qint64 limit) {
    return urlLoadingError(UrlLoading::DataLengthExceedsMaximum,
                           QStringLiteral("The reply is larger than %1 bytes.").arg(limit));
}

Error redirectRefusedError(const QUrl& to) {
    return urlLoadingError(
        UrlLoading::SecureConnectionRequired,
        QStringLiteral("A redirect to %1 was refused: only https, or http on this machine.")
            .arg(to.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)));
}

Error shutDownError() {
    return urlLoadingError(UrlLoading::Unknown, QStringLiteral("The HTTP client was shut down."));
}

// The transport failure of a finished reply, if any. HTTP-level errors (a 404, say) are not
// transport failures: the status decides those.
OptionalError transportError(QNetworkReply* reply) {
    const QNetworkReply::NetworkError code = reply->error();
    switch (code) {
    case QNetworkReply::NoError:
        return std::nullopt;
    case QNetworkReply::ConnectionRefusedError:
        return urlLoadingError(UrlLoading::CannotConnectToHost,
                               QStringLiteral("Could not connect to the server."));
    case QNetworkReply::HostNotFoundError:
        return urlLoadingError(UrlLoading::CannotFindHost,
                               QStringLiteral("A server with the specified hostname could not be "
                                              "found."));
    case QNetworkReply::RemoteHostClosedError:
        return urlLoadingError(UrlLoading::NetworkConnectionLost,
                               QStringLiteral("The network connection was lost."));
    case QNetworkReply::TimeoutError:
        // Qt's own socket time-out: the same meaning as ours, never a cancellation.
        return timedOutError();
    default:
        break;
    }
    // Proxy and connection-level failures, or no HTTP answer at all.
    const bool connectionLevel = code < QNetworkReply::ContentAccessDenied;
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (connectionLevel || !answered)
        return urlLoadingError(UrlLoading::Unknown, reply->errorString());
    return std::nullopt;
}

QString reasonPhraseForStatus(int status) {
    switch (status) {
    case 400:
        return QStringLiteral("bad request");
    case 401:
        return QStringLiteral("unauthorized");
    case 403:
        return QStringLiteral("forbidden");
    case 404:
        return QStringLiteral("not found");
    case 405:
        return QStringLiteral("method not allowed");
    case 408:
        return QStringLiteral("request timed out");
    case 429:
        return QStringLiteral("too many requests");
    case 500:
        return QStringLiteral("internal server error");
    case 502:
        return QStringLiteral("bad gateway");
    case 503:
        return QStringLiteral("service unavailable");
    case 504:
        return QStringLiteral("gateway timed out");
    default:
        return QStringLiteral("server error");
    }
}

// Media type without parameters, lower-case; empty when the reply has none.
QString mediaType(QNetworkReply* reply) {
    QByteArray type = reply->rawHeader("Content-Type");
    if (const qsizetype semicolon = type.indexOf(';'); semicolon >= 0)
        type.truncate(semicolon);
    return QString::fromLatin1(type).trimmed().toLower();
}

bool isBlank(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

// Hands the waiting thread of getSynchronously() its result exactly once. Whoever drops the last
// reference without completing (a transfer torn down, a posted call never run) releases the
// waiter with the shut-down error, so it can never hang.
class SyncCall {
public:
    ~SyncCall() { complete({0, {}, shutDownError()}); }
    void complete(HttpClient::RawResult result) {
        if (m_done.exchange(true))
            return;
        *m_result = std::move(result);
        m_semaphore->release();
    }
    // Owned by the waiting thread, which outlives this object's last use of them.
    QSemaphore* m_semaphore = nullptr;
    HttpClient::RawResult* m_result = nullptr;

private:
    std::atomic<bool> m_done{false};
};

// What a transfer may take, read from the client when the transfer starts.
struct Limits {
    int stallMs = 0;
    int deadlineMs = 0;
    qint64 maxBodyBytes = 0;
};

// Qt's own buffer for a reply: the body is moved into Transfer::body as it arrives, so this only
// keeps Qt from reading far ahead of the cap.
constexpr qint64 ReadBufferBytes = 64 * 1024;

// One transfer on the network thread.
struct Transfer {
    std::shared_ptr<HttpTask> task; // absent for getSynchronously()
    HttpClient::Success success;
    HttpClient::Failure failure;
    std::shared_ptr<SyncCall> sync; // present for getSynchronously()
    QPointer<QNetworkReply> reply;
    QByteArray body;
    // Why the client itself aborted the transfer, if it did.
    OptionalError abortReason;
    bool finished = false;
};

} // namespace

// Owns the QNetworkAccessManager; every member runs on the network thread.
class HttpClientWorker : public QObject {
    Q_OBJECT
public:
    HttpClientWorker(std::shared_ptr<HttpClientLink> link, QObject* delivery)
        : m_link(std::move(link))
        , m_delivery(delivery) {}

    void initialize() { m_manager = new QNetworkAccessManager(this); }

    std::shared_ptr<HttpTask> startTask(bool post, const QUrl& url, const QByteArray& body,
                                        Limits limits, HttpClient::Success success,
                                        HttpClient::Failure failure) {
        auto task = std::make_shared<HttpTask>();
        task->m_url = url;
        auto transfer = std::make_shared<Transfer>();
        transfer->task = task;
        transfer->success = std::move(success);
        transfer->failure = std::move(failure);
        std::weak_ptr<Transfer> weak = transfer;
        task->m_abort = [link = m_link, weak] {
            link->post([weak] {
                const std::shared_ptr<Transfer> t = weak.lock();
                if (t && !t->finished && t->reply)
                    t->reply->abort();
            });
        };
        if (!url.isValid() || m_shuttingDown) {
            transfer->finished = true;
            if (!m_shuttingDown)
                deliver(*transfer,
                        urlLoadingError(UrlLoading::BadURL, QStringLiteral("unsupported URL")));
            return task;
        }
        send(transfer, post, url, body, limits);
        return task;
    }

    void startSync(const QUrl& url, Limits limits, std::shared_ptr<SyncCall> sync) {
        if (m_shuttingDown)
            return; // dropping `sync` releases the waiter
        if (!url.isValid()) {
            sync->complete(
                {0, {}, urlLoadingError(UrlLoading::BadURL, QStringLiteral("unsupported URL"))});
            return;
        }
        auto transfer = std::make_shared<Transfer>();
        transfer->sync = std::move(sync);
        send(transfer, false, url, {}, limits);
    }

    // Aborts everything still running without delivering a callback, and drops the manager.
    void shutdown() {
        m_shuttingDown = true;
        const auto transfers = m_transfers; // abort() finishes synchronously and edits the map
        for (const std::shared_ptr<Transfer>& t : transfers) {
            if (t->reply)
                t->reply->abort();
        }
        m_transfers.clear();
        delete m_manager;
        m_manager = nullptr;
    }

private:
    // Ends the transfer for `reason`; the abort reads as that reason, never as a cancellation.
    static void abortFor(Transfer& t, const Error& reason) {
        if (t.finished || !t.reply || t.abortReason)
            return;
        t.abortReason = reason;
        t.reply->abort();
    }

    void send(const std::shared_ptr<Transfer>& transfer, bool post, const QUrl& url,
              const QByteArray& body, Limits limits) {
        QNetworkRequest request(url);
        // Every hop is checked against the address rule before it is contacted.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::UserVerifiedRedirectPolicy);
        request.setMaximumRedirectsAllowed(HttpClient::MaximumRedirects);
        QNetworkReply* reply = nullptr;
        if (post) {
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-www-form-urlencoded"));
            reply = m_manager->post(request, body);
        } else {
            reply = m_manager->get(request);
        }
        transfer->reply = reply;
        m_transfers.insert(reply, transfer);
        std::weak_ptr<Transfer> weak = transfer;

        const auto abortOnTimeout = [weak] {
            if (const std::shared_ptr<Transfer> t = weak.lock())
                abortFor(*t, timedOutError());
        };
        if (limits.stallMs > 0) {
            // The stall timer restarts on progress; the deadline below does not.
            auto* timer = new QTimer(reply);
            timer->setSingleShot(true);
            timer->setInterval(limits.stallMs);
            connect(timer, &QTimer::timeout, this, abortOnTimeout);
            const auto restart = [timer] {
                if (timer->isActive())
                    timer->start();
            };
            connect(reply, &QNetworkReply::downloadProgress, timer, restart);
            connect(reply, &QNetworkReply::uploadProgress, timer, restart);
            connect(reply, &QNetworkReply::metaDataChanged, timer, restart);
            timer->start();
        }
        if (limits.deadlineMs > 0) {
            // A body dripped a byte at a time never stalls; this ends it all the same.
            auto* deadline = new QTimer(reply);
            deadline->setSingleShot(true);
            connect(deadline, &QTimer::timeout, this, abortOnTimeout);
            deadline->start(limits.deadlineMs);
        }

        // The body moves into the transfer as it arrives, so the cap counts every byte and Qt
        // never holds more than its small read buffer.
        reply->setReadBufferSize(ReadBufferBytes);
        const qint64 maxBody = limits.maxBodyBytes;
        connect(reply, &QNetworkReply::metaDataChanged, this, [weak, maxBody] {
            const std::shared_ptr<Transfer> t = weak.lock();
            if (!t || !t->reply || maxBody <= 0)
                return;
            const QVariant announced = t->reply->header(QNetworkRequest::ContentLengthHeader);
            if (announced.isValid() && announced.toLongLong() > maxBody)
                abortFor(*t, tooLargeError(maxBody));
        });
        connect(reply, &QNetworkReply::readyRead, this, [weak, maxBody] {
            const std::shared_ptr<Transfer> t = weak.lock();
            if (!t || t->finished || !t->reply)
                return;
            t->body += t->reply->readAll();
            if (maxBody > 0 && t->body.size() > maxBody) {
                t->body.clear();
                abortFor(*t, tooLargeError(maxBody));
            }
        });
        connect(reply, &QNetworkReply::redirected, this, [weak](const QUrl& to) {
            const std::shared_ptr<Transfer> t = weak.lock();
            if (!t || !t->reply)
                return;
            if (AddressRule::allows(to))
                Q_EMIT t->reply->redirectAllowed();
            else
                abortFor(*t, redirectRefusedError(to));
        });
        connect(reply, &QNetworkReply::finished, this, [this, weak] {
            if (const std::shared_ptr<Transfer> t = weak.lock())
                finished(t);
        });
    }

    void finished(const std::shared_ptr<Transfer>& t) {
        if (t->finished)
            return;
        t->finished = true;
        QNetworkReply* reply = t->reply;
        m_transfers.remove(reply);
        if (reply)
            reply->deleteLater();
        if (!reply)
            return;

        if (t->sync) {
            finishedSync(*t, reply);
            return;
        }
        if (m_shuttingDown)
            return;
        if (t->abortReason) {
            deliver(*t, *t->abortReason);
            return;
        }
        if (t->task->isCancelled()) {
            deliver(*t, cancelledError());
            return;
        }
        if (OptionalError error = transportError(reply)) {
            deliver(*t, *error);
            return;
        }

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = std::exchange(t->body, {}) + reply->readAll();
        if (status < 200 || status > 299) {
            QString reason =
                QString::fromLatin1(
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                    .trimmed()
                    .toLower();
            if (reason.isEmpty())
                reason = reasonPhraseForStatus(status);
            deliver(*t, Error(ResponseSerialization::Domain, UrlLoading::BadServerResponse,
                              QStringLiteral("Request failed: %1 (%2)").arg(reason).arg(status)));
            return;
        }
        // An empty body needs no content type (a 204, say); any other body must be JSON.
        const QString type = mediaType(reply);
        if (!body.isEmpty() && !HttpClient::acceptableContentTypes().contains(type)) {
            deliver(*t, Error(ResponseSerialization::Domain, UrlLoading::CannotDecodeContentData,
                              QStringLiteral("Request failed: unacceptable content-type: %1")
                                  .arg(type.isEmpty() ? QStringLiteral("(null)") : type)));
            return;
        }
        if (isBlank(body)) {
            deliver(*t, QJsonValue(QJsonValue::Undefined));
            return;
        }
        OptionalError parseError;
        const QJsonValue value = Json::parse(body, &parseError);
        if (parseError)
            deliver(*t, *parseError);
        else
            deliver(*t, value);
    }

    void finishedSync(Transfer& t, QNetworkReply* reply) {
        if (m_shuttingDown) {
            t.sync->complete({0, {}, shutDownError()});
            return;
        }
        HttpClient::RawResult result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (t.abortReason)
            result.error = t.abortReason;
        else
            result.error = transportError(reply);
        if (!result.error)
            result.body = std::exchange(t.body, {}) + reply->readAll();
        t.sync->complete(std::move(result));
    }

    // Queues the outcome to the main thread. The callbacks move into the queued call, so they
    // are also destroyed on the main thread.
    void deliver(Transfer& t, const QJsonValue& value) {
        QMetaObject::invokeMethod(
            m_delivery,
            [link = m_link, task = t.task, success = std::move(t.success), value] {
                if (link->alive.load() && success)
                    success(value);
            },
            Qt::QueuedConnection);
        t.failure = nullptr;
    }
    void deliver(Transfer& t, const Error& error) {
        QMetaObject::invokeMethod(
            m_delivery,
            [link = m_link, task = t.task, failure = std::move(t.failure), error] {
                if (link->alive.load() && failure)
                    failure(error);
            },
            Qt::QueuedConnection);
        t.success = nullptr;
    }

    std::shared_ptr<HttpClientLink> m_link;
    QObject* m_delivery = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    QHash<QNetworkReply*, std::shared_ptr<Transfer>> m_transfers;
    bool m_shuttingDown = false;
};

void HttpTask::cancel() {
    if (m_cancelled.exchange(true))
        return;
    if (m_abort)
        m_abort();
}

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , m_link(std::make_shared<HttpClientLink>()) {
    Q_ASSERT_X(QCoreApplication::instance(), "HttpClient", "needs an application object");
    m_delivery = new QObject;
    if (m_delivery->thread() != QCoreApplication::instance()->thread())
        m_delivery->moveToThread(QCoreApplication::instance()->thread());

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("HttpClient network"));
    m_worker = new HttpClientWorker(m_link, m_delivery);
    m_worker->moveToThread(m_thread);
    m_link->worker = m_worker;
    m_thread->start();
    // The first event the thread handles, so the manager exists before any request.
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker] { w->initialize(); }, Qt::QueuedConnection);
}

HttpClient::~HttpClient() {
    shutDown();
    delete m_worker; // its thread has finished and the manager is gone
    delete m_thread;
    // Drops the deliveries still queued to the main thread.
    if (QThread::currentThread() == m_delivery->thread())
        delete m_delivery;
    else
        m_delivery->deleteLater();
}

void HttpClient::shutDown() {
    if (m_shutDown.exchange(true))
        return;
    m_link->alive = false;
    {
        QMutexLocker lock(&m_link->mutex);
        m_link->worker = nullptr;
    }
    // The network thread never waits for anyone, so waiting for it here cannot deadlock.
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker] { w->shutdown(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

void HttpClient::setTransferTimeout(int milliseconds) {
    m_timeoutMs = qMax(0, milliseconds);
}

void HttpClient::setTransferDeadline(int milliseconds) {
    m_deadlineMs = qMax(0, milliseconds);
}

void HttpClient::setMaximumBodySize(qint64 bytes) {
    m_maxBodyBytes = qMax<qint64>(0, bytes);
}

std::shared_ptr<HttpTask> HttpClient::GET(const QString& url, const QVariantMap& parameters,
                                          Success success, Failure failure) {
    return startTask(false, url, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::POST(const QString& url, const QVariantMap& parameters,
                                           Success success, Failure failure) {
    return startTask(true, url, parameters, std::move(success), std::move(failure));
}

std::shared_ptr<HttpTask> HttpClient::startTask(bool post, const QString& url,
                                                const QVariantMap& parameters, Success success,
                                                Failure failure) {
    QByteArray address = url.toUtf8();
    QByteArray body;
    const QByteArray query = queryString(parameters);
    if (post) {
        body = query;
    } else if (!query.isEmpty()) {
        if (!address.contains('?'))
            address += '?';
        else if (!address.endsWith('?') && !address.endsWith('&'))
            address += '&';
        address += query;
    }
    // Strict parsing keeps our escapes exactly as written.
    const QUrl qurl = QUrl::fromEncoded(address, QUrl::StrictMode);
    const Limits limits{m_timeoutMs.load(), m_deadlineMs.load(), m_maxBodyBytes.load()};

    if (QThread::currentThread() == m_thread)
        return m_worker->startTask(post, qurl, body, limits, std::move(success),
                                   std::move(failure));
    // Posted through the link, never straight to the worker: once the client has shut down a
    // posted call could wait forever for a network thread that has stopped. The waiter is
    // released when the call has run or when it is dropped unrun.
    QSemaphore semaphore;
    std::shared_ptr<HttpTask> task;
    {
        auto release = std::shared_ptr<QSemaphore>(&semaphore, [](QSemaphore* s) { s->release(); });
        m_link->post([w = m_worker, &task, post, qurl, body, limits, success = std::move(success),
                      failure = std::move(failure), release]() mutable {
            task = w->startTask(post, qurl, body, limits, std::move(success), std::move(failure));
        });
    }
    semaphore.acquire();
    // A client shut down meanwhile started nothing: the task never calls back, as a transfer
    // aborted by the shut-down never does.
    return task ? task : std::make_shared<HttpTask>();
}

HttpClient::RawResult HttpClient::getSynchronously(const QUrl& url) {
    Q_ASSERT_X(QThread::currentThread() != m_thread, "HttpClient::getSynchronously",
               "must not be called on the network thread");
    if (QThread::currentThread() == m_thread)
        return {0,
                {},
                urlLoadingError(UrlLoading::Unknown,
                                QStringLiteral("getSynchronously on the network thread"))};
    QSemaphore semaphore;
    RawResult result;
    {
        auto sync = std::make_shared<SyncCall>();
        sync->m_semaphore = &semaphore;
        sync->m_result = &result;
        const Limits limits{m_timeoutMs.load(), m_deadlineMs.load(), m_maxBodyBytes.load()};
        m_link->post([w = m_worker, url, limits, sync] { w->startSync(url, limits, sync); });
        // If posting failed, the last reference dies here and releases the semaphore.
    }
    semaphore.acquire();
    return result;
}

bool HttpClient::runOnNetworkThread(std::function<void()> work) {
    return m_link->alive.load() && m_link->post(std::move(work));
}

QByteArray HttpClient::percentEncode(const QString& text) {
    // QByteArray leaves exactly the unreserved set A-Z a-z 0-9 - . _ ~ and writes upper-case hex.
    return text.toUtf8().toPercentEncoding();
}

QByteArray HttpClient::queryString(const QVariantMap& parameters) {
    QByteArray query;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) { // QMap: keys ascending
        if (!query.isEmpty())
            query += '&';
        query += percentEncode(it.key());
        query += '=';
        query += percentEncode(Values::describe(it.value()));
    }
    return query;
}

const QStringList& HttpClient::acceptableContentTypes() {
    static const QStringList types{
        QStringLiteral("application/json"), QStringLiteral("text/json"),
        QStringLiteral("text/javascript"),  QStringLiteral("text/plain"),
        QStringLiteral("text/html"),
    };
    return types;
}

#include "HttpClient.moc"
