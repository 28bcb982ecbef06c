#include "FixtureServer.h"

#include "HttpServerCore.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <limits>

namespace {

using RouteKey = QPair<QByteArray, QString>;

constexpr qint64 StreamChunk = 64 * 1024;

FixtureReply withoutFaults(HttpReply reply) {
    FixtureReply fixture;
    static_cast<HttpReply&>(fixture) = std::move(reply);
    return fixture;
}

} // namespace

// The server's core with the tests' routes, faults and held replies. Its state is shared with
// the test's thread under the core's mutex.
class FixtureServerCore : public HttpServerCore {
public:
    struct Held {
        QPointer<QTcpSocket> socket;
        FixtureReply reply;
    };

    QHash<RouteKey, FixtureReply> routes;
    QHash<RouteKey, QList<FixtureReply>> queued;
    QList<Held> held;
    FixtureServer::Responder answers;
    QString weatherPath;
    QString weatherKey;
    QString weatherText;
    QString weatherTemperature;
    std::atomic<qint64> streamed{0};
    std::atomic<int> streams{0};

    void stop() override {
        {
            QMutexLocker lock(&mutex);
            held.clear();
        }
        HttpServerCore::stop();
    }

    void release(int count) {
        QList<Held> due;
        {
            QMutexLocker lock(&mutex);
            while (count-- > 0 && !held.isEmpty())
                due.append(held.takeFirst());
        }
        for (const Held& h : due)
            deliver(h.socket, h.reply);
    }

protected:
    void answer(QTcpSocket* socket, const HttpRequest& request) override {
        const RouteKey key(request.method, request.path);
        FixtureReply reply;
        {
            QMutexLocker lock(&mutex);
            record(request);
            auto queue = queued.find(key);
            if (queue != queued.end() && !queue->isEmpty())
                reply = queue->takeFirst();
            else if (routes.contains(key))
                reply = routes.value(key);
            else if (std::optional<HttpReply> kept = objectStore(request))
                reply = withoutFaults(std::move(*kept));
            else if (!weatherPath.isEmpty() && key == RouteKey("GET", weatherPath))
                reply = withoutFaults(weather(request));
            else if (std::optional<FixtureReply> answered =
                         answers ? answers(request) : std::nullopt)
                reply = std::move(*answered);
            else
                reply = withoutFaults(fallback(request));
            if (reply.stored && isUpload(request)) {
                FixtureReply answer = withoutFaults(storeUpload(request));
                answer.hold = reply.hold;
                answer.delayMs = reply.delayMs;
                reply = answer;
            }
            if (reply.hold) {
                held.append({socket, reply});
                return;
            }
        }
        if (reply.delayMs > 0) {
            QTimer::singleShot(reply.delayMs, socket,
                               [this, socket, reply] { deliver(socket, reply); });
            return;
        }
        deliver(socket, reply);
    }

    void closed(QTcpSocket* socket) override {
        QMutexLocker lock(&mutex);
        held.removeIf([socket](const Held& h) { return h.socket == socket || !h.socket; });
    }

private:
    // Under the mutex.
    HttpReply weather(const HttpRequest& request) const {
        if (request.query.value(QStringLiteral("ak")) != weatherKey)
            return HttpReply::json(R"({"error":-3,"status":"No result available"})");
        return HttpReply::weather(weatherText, weatherTemperature);
    }

    void deliver(QTcpSocket* socket, const FixtureReply& reply) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (reply.closeBeforeReply) {
            socket->disconnectFromHost();
            return;
        }
        if (reply.streamBytes > 0) {
            QByteArray start = head(reply, false);
            if (reply.chunked)
                start.insert(start.size() - 2, "Transfer-Encoding: chunked\r\n");
            socket->write(start);
            stream(socket, reply.streamBytes, reply.chunked);
            return;
        }
        if (reply.dripMs > 0) {
            socket->write(head(reply, true));
            drip(socket, reply.body, reply.dripMs);
            return;
        }
        if (reply.closeMidBody) {
            socket->write(head(reply, true) + reply.body.left(reply.body.size() / 2));
            socket->disconnectFromHost();
            return;
        }
        send(socket, reply);
    }

    // Writes the next chunk only once the socket has handed the previous one to the system, so
    // what the client does not read stays unsent.
    void stream(QTcpSocket* socket, qint64 total, bool chunked) {
        auto left = std::make_shared<qint64>(total);
        ++streams;
        connect(socket, &QTcpSocket::disconnected, socket, [this] { --streams; });
        const auto writeMore = [socket, left, chunked] {
            if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
                return;
            if (*left <= 0) {
                socket->disconnectFromHost();
                return;
            }
            const qint64 n = qMin(StreamChunk, *left);
            *left -= n;
            if (chunked)
                socket->write(QByteArray::number(n, 16) + "\r\n" + QByteArray(n, 'x') + "\r\n" +
                              (*left <= 0 ? "0\r\n\r\n" : ""));
            else
                socket->write(QByteArray(n, 'x'));
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, writeMore](qint64 written) {
            streamed += written;
            writeMore();
        });
        writeMore();
    }

    void drip(QTcpSocket* socket, const QByteArray& body, int intervalMs) {
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
            if (*sent >= body.size() || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(intervalMs);
    }
};

FixtureServer::FixtureServer() {
    auto core = std::make_unique<FixtureServerCore>();
    m_core = core.get();
    m_server = std::make_unique<HttpServer>(std::move(core));
}

FixtureServer::~FixtureServer() = default;

void FixtureServer::setReply(const QByteArray& method, const QString& path, FixtureReply reply) {
    QMutexLocker lock(&m_core->mutex);
    m_core->routes.insert(RouteKey(method, path), std::move(reply));
}

void FixtureServer::setLimits(const Limits& limits) {
    m_server->setLimits(limits);
}

void FixtureServer::setResponder(Responder responder) {
    QMutexLocker lock(&m_core->mutex);
    m_core->answers = std::move(responder);
}

void FixtureServer::queueReplies(const QByteArray& method, const QString& path,
                                 QList<FixtureReply> replies) {
    QMutexLocker lock(&m_core->mutex);
    m_core->queued[RouteKey(method, path)].append(std::move(replies));
}

quint16 FixtureServer::unusedPort() {
    // Closed again at once: a connection attempt is refused rather than left waiting.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

FixtureReply FixtureServer::json(const QByteArray& body, int status) {
    return withoutFaults(HttpReply::json(body, status));
}

FixtureReply FixtureServer::envelope(int stateCode, const QJsonValue& data,
                                     const std::optional<QString>& errorMsg) {
    return withoutFaults(HttpReply::envelope(stateCode, data, errorMsg));
}

QList<RecordedRequest> FixtureServer::requests() const {
    return m_server->requests();
}

QList<RecordedRequest> FixtureServer::requestsTo(const QString& path) const {
    QList<RecordedRequest> found;
    for (const RecordedRequest& request : requests()) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

int FixtureServer::hits(const QByteArray& method, const QString& path) const {
    QMutexLocker lock(&m_core->mutex);
    return int(
        std::count_if(m_core->log.cbegin(), m_core->log.cend(), [&](const RecordedRequest& r) {
            return r.method == method && r.path == path;
        }));
}

bool FixtureServer::waitForHits(const QByteArray& method, const QString& path, int count,
                                int timeoutMs) {
    if (!QTest::qWaitFor([&] { return hits(method, path) >= count; }, timeoutMs))
        return false;
    // The server counts a hit on its own thread, which can happen before the main thread has run
    // what the screen queued before sending (its progress, say): let that run now, so a check
    // that follows sees the screen as it stood when the request went out.
    QCoreApplication::processEvents();
    return true;
}

qint64 FixtureServer::bytesStreamed() const {
    return m_core->streamed.load();
}

int FixtureServer::openStreams() const {
    return m_core->streams.load();
}

int FixtureServer::heldCount() const {
    QMutexLocker lock(&m_core->mutex);
    return int(m_core->held.size());
}

void FixtureServer::releaseHeld(int count) {
    QMetaObject::invokeMethod(
        m_core, [this, count] { m_core->release(count); }, Qt::BlockingQueuedConnection);
}

void FixtureServer::releaseAll() {
    releaseHeld(std::numeric_limits<int>::max());
}

void FixtureServer::reset() {
    QMutexLocker lock(&m_core->mutex);
    m_core->routes.clear();
    m_core->queued.clear();
    m_core->answers = nullptr;
    m_core->log.clear();
}

void FixtureServer::enableUploadRoute(const QString& path, const QString& token) {
    m_server->enableUploadRoute(path, token);
}

QMap<QString, QByteArray> FixtureServer::uploadedObjects() const {
    return m_server->uploadedObjects();
}

void FixtureServer::serveUploadedObjects(const QString& prefix) {
    m_server->serveUploadedObjects(prefix);
}

void FixtureServer::enableWeatherRoute(const QString& path, const QString& accessKey,
                                       const QString& weather, const QString& temperature) {
    QMutexLocker lock(&m_core->mutex);
    m_core->weatherPath = path;
    m_core->weatherKey = accessKey;
    m_core->weatherText = weather;
    m_core->weatherTemperature = temperature;
}

FixtureReply FixtureServer::weatherReply(const QString& weather, const QString& temperature) {
    return withoutFaults(HttpReply::weather(weather, temperature));
}
