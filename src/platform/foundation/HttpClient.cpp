#include "platform/foundation/HttpClient.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/TransferGuard.h"
#include "platform/foundation/TransportRules.h"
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
#include <utility>

// What tasks and queued deliveries share with the client. `alive` turns false when the client
// starts shutting down; the workers are cleared under the mutex before they go away, so a late
// HttpTask::cancel() or a request from a worker thread posts to nothing.
struct HttpClientLink {
    std::atomic<bool> alive{true};
    QMutex mutex;
    QObject* worker = nullptr; // transfers, on the thread that created the client
    QObject* networkWorker =
        nullptr; // the blocking lookup and large parses, on a thread of its own

    // Runs `call` on the transfers' thread later; false when the client is gone.
    template <typename F>
    bool post(F&& call) {
        return postTo(worker, std::forward<F>(call));
    }
    // Runs `call` on the network thread later; false when the client is gone.
    template <typename F>
    bool postToNetwork(F&& call) {
        return postTo(networkWorker, std::forward<F>(call));
    }

private:
    template <typename F>
    bool postTo(QObject*& target, F&& call) {
        QMutexLocker lock(&mutex);
        if (!target)
            return false;
        return QMetaObject::invokeMethod(target, std::forward<F>(call), Qt::QueuedConnection);
    }
};

namespace {

Error shutDownError() {
    return TransportRules::error(UrlLoading::Unknown);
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
using Limits = TransportRules;

// A body up to this size is parsed where its transfer ended, which spares a round trip through
// another thread; a larger one is parsed on the network thread so that the main thread stays free.
constexpr qsizetype InlineParseBytes = 64 * 1024;

// One transfer, on the thread of the worker that runs it.
struct Transfer {
    std::shared_ptr<HttpTask> task; // absent for getSynchronously()
    HttpClient::Success success;
    HttpClient::Failure failure;
    std::shared_ptr<SyncCall> sync; // present for getSynchronously()
    QPointer<QNetworkReply> reply;
    QPointer<TransferGuard> guard;
    bool finished = false;
};

} // namespace

// Owns a QNetworkAccessManager (made on first use); every member runs on the worker's thread.
// The client has two: one on the thread that created the client for every transfer with a
// callback, and one on a network thread for the blocking lookup and large parses.
class HttpClientWorker : public QObject {
    Q_OBJECT
public:
    HttpClientWorker(std::shared_ptr<HttpClientLink> link, QObject* delivery,
                     HttpClientWorker* parser = nullptr)
        : m_link(std::move(link))
        , m_delivery(delivery)
        , m_parser(parser) {}

    // Made by the caller, on any thread; started on the worker's thread by launch().
    static std::shared_ptr<Transfer> prepare(const std::shared_ptr<HttpClientLink>& link,
                                             const QUrl& url, HttpClient::Success success,
                                             HttpClient::Failure failure) {
        auto task = std::make_shared<HttpTask>();
        task->m_url = url;
        auto transfer = std::make_shared<Transfer>();
        transfer->task = task;
        transfer->success = std::move(success);
        transfer->failure = std::move(failure);
        std::weak_ptr<Transfer> weak = transfer;
        task->m_abort = [link, weak] {
            link->post([weak] {
                const std::shared_ptr<Transfer> t = weak.lock();
                if (t && !t->finished && t->reply)
                    t->reply->abort();
            });
        };
        return transfer;
    }

    void launch(const std::shared_ptr<Transfer>& transfer, bool post, const QUrl& url,
                const QByteArray& body, const Limits& limits) {
        if (m_shuttingDown)
            return; // dropped without a callback, as a running transfer is at the shut-down
        if (!url.isValid() || transfer->task->isCancelled()) {
            // Cancelled while its start was on its way here: nothing reaches the network.
            transfer->finished = true;
            deliver(*transfer, TransportRules::error(url.isValid() ? UrlLoading::Cancelled
                                                                   : UrlLoading::BadURL));
            return;
        }
        send(transfer, post, url, body, limits);
    }

    void startSync(const QUrl& url, Limits limits, std::shared_ptr<SyncCall> sync) {
        if (m_shuttingDown)
            return; // dropping `sync` releases the waiter
        if (!url.isValid()) {
            sync->complete({0, {}, TransportRules::error(UrlLoading::BadURL)});
            return;
        }
        auto transfer = std::make_shared<Transfer>();
        transfer->sync = std::move(sync);
        send(transfer, false, url, {}, limits);
    }

    // Making a manager takes milliseconds (proxies, network information): done ahead while the
    // thread has nothing else to do, such as while the gateway is looked up.
    void prepareManager() {
        if (!m_manager && !m_shuttingDown)
            m_manager = new QNetworkAccessManager(this);
    }

    // Parses a large body here and hands the outcome back to `owner`, which delivers it.
    void parseFor(HttpClientWorker* owner, std::weak_ptr<Transfer> transfer,
                  const QByteArray& body) {
        if (m_shuttingDown)
            return;
        OptionalError error;
        QJsonValue value = Json::parse(body, &error);
        QMetaObject::invokeMethod(
            owner,
            [owner, transfer = std::move(transfer), value = std::move(value),
             error = std::move(error)] { owner->parsed(transfer, value, error); },
            Qt::QueuedConnection);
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
        m_parsing.clear();
        delete m_manager;
        m_manager = nullptr;
    }

private:
    void send(const std::shared_ptr<Transfer>& transfer, bool post, const QUrl& url,
              const QByteArray& body, const Limits& limits) {
        prepareManager();
        QNetworkRequest request = TransportRules::request(url);
        QNetworkReply* reply = nullptr;
        if (post) {
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-www-form-urlencoded"));
            reply = TransportRules::post(m_manager, request, body);
        } else {
            reply = m_manager->get(request);
        }
        transfer->reply = reply;
        transfer->guard = TransferGuard::watch(reply, limits);
        m_transfers.insert(reply, transfer);
        std::weak_ptr<Transfer> weak = transfer;
        connect(transfer->guard, &TransferGuard::finished, this, [this, weak] {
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
        if (OptionalError error =
                t->guard ? t->guard->failure() : TransportRules::error(UrlLoading::Unknown)) {
            // A cancellation by the task reads as one whatever Qt made of the abort.
            deliver(*t,
                    t->task->isCancelled() ? TransportRules::error(UrlLoading::Cancelled) : *error);
            return;
        }

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = t->guard->takeBody();
        if (status < 200 || status > 299) {
            deliver(*t, Error(ResponseSerialization::Domain, UrlLoading::BadServerResponse,
                              QStringLiteral("请求失败：服务器答复 %1。").arg(status)));
            return;
        }
        // An empty body needs no content type (a 204, say); any other body must be JSON.
        const QString type = mediaType(reply);
        if (!body.isEmpty() && !HttpClient::acceptableContentTypes().contains(type)) {
            deliver(*t, Error(ResponseSerialization::Domain, UrlLoading::CannotDecodeContentData,
                              type.isEmpty()
                                  ? QStringLiteral("请求失败：无法识别的回复类型。")
                                  : QStringLiteral("请求失败：无法识别的回复类型 %1。").arg(type)));
            return;
        }
        if (isBlank(body)) {
            deliver(*t, QJsonValue(QJsonValue::Undefined));
            return;
        }
        if (m_parser && body.size() > InlineParseBytes) {
            // Held here meanwhile, so that its callbacks are dropped on this thread if the client
            // shuts down before the parse comes back.
            m_parsing.insert(t.get(), t);
            std::weak_ptr<Transfer> weak = t;
            const bool posted =
                m_link->postToNetwork([parser = m_parser, owner = this, weak, body] {
                    parser->parseFor(owner, weak, body);
                });
            if (posted)
                return;
            m_parsing.remove(t.get()); // no network thread any more: parse here
        }
        OptionalError parseError;
        const QJsonValue value = Json::parse(body, &parseError);
        parsed(t, value, parseError);
    }

    void parsed(const std::weak_ptr<Transfer>& weak, const QJsonValue& value,
                const OptionalError& error) {
        const std::shared_ptr<Transfer> t = weak.lock();
        if (!t || m_shuttingDown)
            return;
        m_parsing.remove(t.get());
        if (error)
            deliver(*t, *error);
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
        result.error = t.guard ? t.guard->failure() : TransportRules::error(UrlLoading::Unknown);
        if (!result.error)
            result.body = t.guard->takeBody();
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
    HttpClientWorker* m_parser =
        nullptr; // where large bodies are parsed; none on the network thread
    QNetworkAccessManager* m_manager = nullptr;
    QHash<QNetworkReply*, std::shared_ptr<Transfer>> m_transfers;
    QHash<Transfer*, std::shared_ptr<Transfer>> m_parsing;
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

    // Transfers run here, as a bare QNetworkAccessManager would: the manager's own thread does
    // the socket work, so the main thread never waits, and a round trip crosses threads only
    // there and back.
    m_networkThread = new QThread;
    m_networkThread->setObjectName(QStringLiteral("HttpClient network"));
    m_networkWorker = new HttpClientWorker(m_link, m_delivery);
    m_networkWorker->moveToThread(m_networkThread);
    m_worker = new HttpClientWorker(m_link, m_delivery, m_networkWorker);
    m_worker->moveToThread(m_delivery->thread());
    m_link->worker = m_worker;
    m_link->networkWorker = m_networkWorker;
    m_networkThread->start();
}

HttpClient::~HttpClient() {
    shutDown();
    delete m_networkWorker; // its thread has finished and its manager is gone
    delete m_networkThread;
    delete m_worker;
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
        m_link->networkWorker = nullptr;
    }
    // The network thread never waits for anyone, so waiting for it here cannot deadlock.
    QMetaObject::invokeMethod(
        m_networkWorker, [w = m_networkWorker] { w->shutdown(); }, Qt::BlockingQueuedConnection);
    m_networkThread->quit();
    m_networkThread->wait();
    m_worker->shutdown();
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
    std::shared_ptr<Transfer> transfer =
        HttpClientWorker::prepare(m_link, qurl, std::move(success), std::move(failure));
    std::shared_ptr<HttpTask> task = transfer->task;

    if (QThread::currentThread() == m_worker->thread()) {
        m_worker->launch(transfer, post, qurl, body, limits);
        return task;
    }
    // From another thread the start is posted and not waited for, so a worker never waits on
    // the main thread. Once the client has shut down, nothing starts and nothing calls back, as
    // for a transfer the shut-down aborts; the queued start drops its callbacks on this thread.
    m_link->post([w = m_worker, transfer = std::move(transfer), post, qurl, body, limits] {
        w->launch(transfer, post, qurl, body, limits);
    });
    return task;
}

HttpClient::RawResult HttpClient::getSynchronously(const QUrl& url) {
    Q_ASSERT_X(QThread::currentThread() != m_networkThread, "HttpClient::getSynchronously",
               "must not be called on the network thread");
    if (QThread::currentThread() == m_networkThread)
        return {0, {}, TransportRules::error(UrlLoading::Unknown)};
    QSemaphore semaphore;
    RawResult result;
    {
        auto sync = std::make_shared<SyncCall>();
        sync->m_semaphore = &semaphore;
        sync->m_result = &result;
        const Limits limits{m_timeoutMs.load(), m_deadlineMs.load(), m_maxBodyBytes.load()};
        // The lookup comes before the first request of the API, which then finds the main
        // thread's manager made.
        m_link->post([w = m_worker] { w->prepareManager(); });
        m_link->postToNetwork(
            [w = m_networkWorker, url, limits, sync] { w->startSync(url, limits, sync); });
        // If posting failed, the last reference dies here and releases the semaphore.
    }
    semaphore.acquire();
    return result;
}

bool HttpClient::runWhereTransfersStart(std::function<void()> work) {
    if (!m_link->alive.load())
        return false;
    if (QThread::currentThread() == m_worker->thread()) {
        work();
        return true;
    }
    return m_link->post(std::move(work));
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
