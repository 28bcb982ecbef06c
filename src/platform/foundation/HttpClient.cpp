#include "platform/foundation/HttpClient.h"

#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TransportRules.h"
#include "platform/foundation/Values.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <utility>

namespace {

Error shutDownError() {
    return TransportRules::error(UrlLoading::Unknown);
}

// Hands the waiting thread of getSynchronously() its result exactly once. Whoever drops the last
// reference without completing (a transfer the transport dropped as it stopped) releases the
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

// Media type without parameters, lower-case; empty when the reply has none.
QString mediaType(const HttpTransport::Result& reply) {
    QByteArray type = reply.header("content-type");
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

// What a finished transfer means to the request layer: the parsed JSON, or why not. Runs on the
// network thread, so neither the main thread nor another thread is crossed for it.
OptionalError outcomeOf(HttpTransport::Result& reply, QJsonValue& value) {
    if (reply.error)
        return reply.error;
    if (reply.status < 200 || reply.status > 299)
        return Error(ResponseSerialization::Domain, UrlLoading::BadServerResponse,
                     QStringLiteral("请求失败：服务器答复 %1。").arg(reply.status));
    // An empty body needs no content type (a 204, say); any other body must be JSON.
    const QString type = mediaType(reply);
    if (!reply.body.isEmpty() && !HttpClient::acceptableContentTypes().contains(type)) {
        return Error(ResponseSerialization::Domain, UrlLoading::CannotDecodeContentData,
                     type.isEmpty()
                         ? QStringLiteral("请求失败：无法识别的回复类型。")
                         : QStringLiteral("请求失败：无法识别的回复类型 %1。").arg(type));
    }
    if (isBlank(reply.body)) {
        value = QJsonValue(QJsonValue::Undefined);
        return std::nullopt;
    }
    OptionalError parseError;
    value = Json::parse(reply.body, &parseError);
    return parseError;
}

} // namespace

// What transfers and queued deliveries share with the client. `alive` turns false when the client
// shuts down; the transfers still running are kept here so that the shut-down can end them.
struct HttpClientLink {
    std::atomic<bool> alive{true};
    QMutex mutex;
    QHash<HttpTask*, std::shared_ptr<HttpTask>> tasks;
    QHash<HttpTask*, std::shared_ptr<SyncCall>> waiters;
    QObject* mainContext = nullptr; // where runWhereTransfersStart() posts; none once shut down

    bool add(const std::shared_ptr<HttpTask>& task, std::shared_ptr<SyncCall> waiter = nullptr) {
        QMutexLocker lock(&mutex);
        if (!alive.load())
            return false;
        tasks.insert(task.get(), task);
        if (waiter)
            waiters.insert(task.get(), std::move(waiter));
        return true;
    }
    void remove(HttpTask* task) {
        QMutexLocker lock(&mutex);
        tasks.remove(task);
        waiters.remove(task);
    }
};

void HttpTask::cancel() {
    if (m_cancelled.exchange(true))
        return;
    // A task whose transfer has not started yet is cancelled by its start.
    if (const quint64 transfer = m_transfer.load())
        HttpTransport::shared().cancel(transfer);
}

HttpClient::HttpClient(QObject* parent)
    : QObject(parent)
    , m_link(std::make_shared<HttpClientLink>()) {
    Q_ASSERT_X(QCoreApplication::instance(), "HttpClient", "needs an application object");
    m_mainContext = new QObject;
    if (m_mainContext->thread() != QCoreApplication::instance()->thread())
        m_mainContext->moveToThread(QCoreApplication::instance()->thread());
    m_link->mainContext = m_mainContext;
    // The transport is made by the first transfer, which is the gateway lookup on a worker:
    // starting the client library takes milliseconds the launch need not wait for.
}

HttpClient::~HttpClient() {
    shutDown();
    // Drops the work still queued to the main thread.
    if (QThread::currentThread() == m_mainContext->thread())
        delete m_mainContext;
    else
        m_mainContext->deleteLater();
}

void HttpClient::shutDown() {
    if (m_shutDown.exchange(true))
        return;
    QHash<HttpTask*, std::shared_ptr<HttpTask>> tasks;
    QHash<HttpTask*, std::shared_ptr<SyncCall>> waiters;
    {
        QMutexLocker lock(&m_link->mutex);
        m_link->alive = false;
        m_link->mainContext = nullptr;
        tasks.swap(m_link->tasks);
        waiters.swap(m_link->waiters);
    }
    // Their completions find the client shut down and deliver nothing.
    for (const std::shared_ptr<HttpTask>& task : std::as_const(tasks)) {
        if (const quint64 transfer = task->m_transfer.load())
            HttpTransport::shared().cancel(transfer);
    }
    for (const std::shared_ptr<SyncCall>& waiter : std::as_const(waiters))
        waiter->complete({0, {}, shutDownError()});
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
    auto task = std::make_shared<HttpTask>();
    // Strict parsing keeps our escapes exactly as written.
    task->m_url = QUrl::fromEncoded(address, QUrl::StrictMode);
    // Once the client has shut down, nothing starts and nothing calls back, as for a transfer the
    // shut-down ends.
    if (!m_link->add(task))
        return task;

    HttpTransport::Request request;
    request.method = post ? "POST" : "GET";
    request.url = task->m_url;
    request.body = body;
    if (post)
        request.headers.append(
            HttpTransport::Header("Content-Type", "application/x-www-form-urlencoded"));
    request.rules = {m_timeoutMs.load(), m_deadlineMs.load(), m_maxBodyBytes.load()};
    HttpTransport& transport = HttpTransport::shared();
    const quint64 transfer = transport.start(
        std::move(request), [link = m_link, task, success = std::move(success),
                             failure = std::move(failure)](HttpTransport::Result&& reply) {
            link->remove(task.get());
            QJsonValue value;
            OptionalError error = outcomeOf(reply, value);
            // A cancellation by the task reads as one whatever the transfer made of it.
            if (task->isCancelled())
                error = TransportRules::error(UrlLoading::Cancelled);
            // The callbacks move into the queued call, so they are also destroyed on the main
            // thread.
            QCoreApplication* app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [link, success, failure, value, error] {
                    if (!link->alive.load())
                        return;
                    if (error) {
                        if (failure)
                            failure(*error);
                    } else if (success) {
                        success(value);
                    }
                },
                Qt::QueuedConnection);
        });
    task->m_transfer = transfer;
    if (transfer == 0)
        m_link->remove(task.get()); // the transport has stopped: nothing calls back
    else if (task->isCancelled() || !m_link->alive.load())
        transport.cancel(transfer); // cancelled, or shut down, while it started
    return task;
}

HttpClient::RawResult HttpClient::getSynchronously(const QUrl& url) {
    HttpTransport& transport = HttpTransport::shared();
    Q_ASSERT_X(!transport.isNetworkThread(), "HttpClient::getSynchronously",
               "must not be called on the network thread");
    if (transport.isNetworkThread() || !m_link->alive.load())
        return {0, {}, shutDownError()};
    QSemaphore semaphore;
    RawResult result;
    {
        auto waiter = std::make_shared<SyncCall>();
        waiter->m_semaphore = &semaphore;
        waiter->m_result = &result;
        auto task = std::make_shared<HttpTask>();
        task->m_url = url;
        if (m_link->add(task, waiter)) {
            HttpTransport::Request request;
            request.url = url;
            request.rules = {m_timeoutMs.load(), m_deadlineMs.load(), m_maxBodyBytes.load()};
            const quint64 transfer = transport.start(
                std::move(request), [link = m_link, task, waiter](HttpTransport::Result&& reply) {
                    link->remove(task.get());
                    if (!link->alive.load())
                        waiter->complete({0, {}, shutDownError()});
                    else if (reply.error)
                        waiter->complete({reply.status, {}, reply.error});
                    else
                        waiter->complete({reply.status, std::move(reply.body), std::nullopt});
                });
            task->m_transfer = transfer;
            if (transfer == 0)
                m_link->remove(task.get());
            else if (!m_link->alive.load())
                transport.cancel(transfer);
        }
        // Whatever did not complete the waiter releases it as its last reference goes.
    }
    semaphore.acquire();
    return result;
}

bool HttpClient::runWhereTransfersStart(std::function<void()> work) {
    if (!m_link->alive.load())
        return false;
    if (QThread::currentThread() == m_mainContext->thread()) {
        work();
        return true;
    }
    QMutexLocker lock(&m_link->mutex);
    if (!m_link->mainContext)
        return false;
    return QMetaObject::invokeMethod(m_link->mainContext, std::move(work), Qt::QueuedConnection);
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
