/*
 * Serves the tests' HTTP or HTTPS fixtures on a loopback port, with FixtureServerCore answering on
 * the server's thread and FixtureServer offering the test's side. Each request is recorded, then
 * answered from the first source that has a reply: a queued reply for its method and path, a fixed
 * route, the stored objects, the weather route, the responder, or the fallback. A chosen reply may
 * be held until the test releases it, delayed, or carry a fault that deliver plays out: a dropped
 * connection, raw bytes, a head, trailers or body streamed at the client's pace, a body dripped a
 * byte at a time, or a body cut in half. Routes, queues, the held list and the log are shared with
 * the test's thread under the core's mutex.
 */
#include "FixtureServer.h"

#include "HttpServerCore.h"
#include "TestCertificates.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSslKey>
#include <QSslServer>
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

// What a streamed reply writes without end.
enum class Stream { Body, ChunkedBody, Head, Trailers };

// `size` bytes of header or trailer lines.
QByteArray fillerLines(qint64 size) {
    static const QByteArray line = "X-Filler: " + QByteArray(52, 'x') + "\r\n"; // 64 bytes
    QByteArray lines;
    lines.reserve(size);
    // Only whole lines fit, so the result is rounded down to a multiple of 64: asking for 100
    // gives 64 bytes, and anything under 64 gives none.
    while (lines.size() + line.size() <= size)
        lines += line;
    return lines;
}

// Copies the reply into the HttpReply part of a default FixtureReply, so every field FixtureReply
// adds keeps its default.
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
        // A QPointer, so a held reply whose socket has been destroyed is seen with a null socket.
        QPointer<QTcpSocket> socket;
        FixtureReply reply;
    };

    QHash<RouteKey, FixtureReply> routes;
    // Queued replies per method and path are used one each, ahead of a fixed route for the same
    // key.
    QHash<RouteKey, QList<FixtureReply>> queued;
    QList<Held> held;
    FixtureServer::Responder answers;
    QString weatherPath;
    QString weatherKey;
    QString weatherText;
    QString weatherTemperature;
    // Atomics, read by the test's thread without the mutex.
    std::atomic<qint64> streamed{0};
    std::atomic<int> streams{0};
    // Under the mutex: the connections whose request was read and that are still open.
    QSet<QTcpSocket*> answered;
    std::optional<FixtureServer::Tls> tls;

    // Held replies are dropped before the base stops, so a later release finds none.
    void stop() override {
        {
            QMutexLocker lock(&mutex);
            held.clear();
        }
        HttpServerCore::stop();
    }

    // Takes up to `count` held replies in the order they were held, under the mutex, and delivers
    // them after it is released; a count beyond the list takes them all.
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
    // Any TLS choice other than None and the two named ones serves the self-signed pair; the
    // server does not ask the client for a certificate.
    QTcpServer* makeListener() override {
        if (!tls || *tls == FixtureServer::Tls::None)
            return HttpServerCore::makeListener();
        const TestCertificates::Pair& pair =
            *tls == FixtureServer::Tls::Trusted     ? TestCertificates::Trusted
            : *tls == FixtureServer::Tls::WrongName ? TestCertificates::WrongName
                                                    : TestCertificates::SelfSigned;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(QByteArray(pair.certificate)));
        configuration.setPrivateKey(QSslKey(QByteArray(pair.key), QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto* server = new QSslServer(this);
        server->setSslConfiguration(configuration);
        return server;
    }

    // The request is recorded and its connection counted as answered before a reply is chosen, so
    // a test sees the hit even while the reply is held or delayed.
    void answer(QTcpSocket* socket, const HttpRequest& request) override {
        const RouteKey key(request.method, request.path);
        FixtureReply reply;
        {
            QMutexLocker lock(&mutex);
            record(request);
            answered.insert(socket);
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
            // A reply marked stored turns an upload into the store's own answer, keeping only the
            // fixture's hold and delay.
            if (reply.stored && isUpload(request)) {
                FixtureReply answer = withoutFaults(storeUpload(request));
                answer.hold = reply.hold;
                answer.delayMs = reply.delayMs;
                reply = answer;
            }
            // A held reply is parked and nothing is written until release() takes it.
            if (reply.hold) {
                held.append({socket, reply});
                return;
            }
        }
        if (reply.delayMs > 0) {
            // The socket is the timer's context, so the delivery is dropped if the socket goes
            // first.
            QTimer::singleShot(reply.delayMs, socket,
                               [this, socket, reply] { deliver(socket, reply); });
            return;
        }
        deliver(socket, reply);
    }

    void closed(QTcpSocket* socket) override {
        QMutexLocker lock(&mutex);
        answered.remove(socket);
        // Also sweeps out held replies whose socket is already gone.
        held.removeIf([socket](const Held& h) { return h.socket == socket || !h.socket; });
    }

private:
    // Under the mutex.
    HttpReply weather(const HttpRequest& request) const {
        // A wrong or missing ak gets the error body in place of the weather.
        if (request.query.value(QStringLiteral("ak")) != weatherKey)
            return HttpReply::json(R"({"error":-3,"status":"No result available"})");
        return HttpReply::weather(weatherText, weatherTemperature);
    }

    // The checks run in order and the first fault set on the reply decides what is written; a
    // socket no longer connected gets nothing.
    void deliver(QTcpSocket* socket, const FixtureReply& reply) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (reply.closeBeforeReply) {
            socket->disconnectFromHost();
            return;
        }
        if (!reply.raw.isEmpty()) {
            socket->write(reply.raw);
            socket->disconnectFromHost();
            return;
        }
        if (reply.endlessHead) {
            socket->write("HTTP/1.1 200 OK\r\n");
            stream(socket, reply.streamBytes, Stream::Head);
            return;
        }
        if (reply.endlessTrailers) {
            QByteArray start = head(reply, false);
            // The header goes in before the blank line that ends the head; the body is a single
            // chunk holding {} and then the last chunk, after which only trailer lines follow.
            start.insert(start.size() - 2, "Transfer-Encoding: chunked\r\n");
            socket->write(start + "2\r\n{}\r\n0\r\n");
            stream(socket, reply.streamBytes, Stream::Trailers);
            return;
        }
        if (reply.streamBytes > 0) {
            QByteArray start = head(reply, false);
            if (reply.chunked)
                start.insert(start.size() - 2, "Transfer-Encoding: chunked\r\n");
            socket->write(start);
            stream(socket, reply.streamBytes, reply.chunked ? Stream::ChunkedBody : Stream::Body);
            return;
        }
        if (reply.dripMs > 0) {
            socket->write(head(reply, true));
            drip(socket, reply.body, reply.dripMs);
            return;
        }
        if (reply.closeMidBody) {
            // Half the body, rounded down: a 9-byte body sends 4 bytes, then the connection
            // closes.
            socket->write(head(reply, true) + reply.body.left(reply.body.size() / 2));
            socket->disconnectFromHost();
            return;
        }
        send(socket, reply);
    }

    // Writes the next chunk only once the socket has handed the previous one to the system, so
    // what the client does not read stays unsent.
    void stream(QTcpSocket* socket, qint64 total, Stream kind) {
        auto left = std::make_shared<qint64>(total);
        ++streams;
        // The open-streams count falls when the connection goes, however the stream ended.
        connect(socket, &QTcpSocket::disconnected, socket, [this] { --streams; });
        auto* tls = qobject_cast<QSslSocket*>(socket);
        const auto writeMore = [socket, tls, left, kind] {
            // Over TLS what waits to be sent sits encrypted below the socket's own buffer.
            const qint64 unsent = socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
            if (socket->state() != QAbstractSocket::ConnectedState || unsent > 0)
                return;
            if (*left <= 0) {
                socket->disconnectFromHost();
                return;
            }
            // A total of 150000 goes out as 65536, 65536 and 18928 bytes, and the call after the
            // last piece disconnects.
            const qint64 n = qMin(StreamChunk, *left);
            *left -= n;
            switch (kind) {
            case Stream::ChunkedBody:
                // A chunk is its size in hex, e.g. 10000 for 65536, then the bytes; the last one
                // is followed by the terminating zero chunk.
                socket->write(QByteArray::number(n, 16) + "\r\n" + QByteArray(n, 'x') + "\r\n" +
                              (*left <= 0 ? "0\r\n\r\n" : ""));
                break;
            case Stream::Head:
            case Stream::Trailers:
                // Filler comes in whole 64-byte lines, so a piece of 18928 writes 18880 bytes; the
                // last piece adds the blank line that ends the head or trailers.
                socket->write(fillerLines(n) + (*left <= 0 ? "\r\n" : ""));
                break;
            case Stream::Body:
                socket->write(QByteArray(n, 'x'));
                break;
            }
        };
        // Every completed write, counted into streamed, is a chance to write the next piece.
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, writeMore](qint64 written) {
            streamed += written;
            writeMore();
        });
        if (tls)
            connect(tls, &QSslSocket::encryptedBytesWritten, socket, writeMore);
        // The first piece goes out at once; later ones follow the write signals.
        writeMore();
    }

    void drip(QTcpSocket* socket, const QByteArray& body, int intervalMs) {
        auto* timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        // One byte per tick; once all are sent or the socket drops, the timer stops and the
        // connection is closed.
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

// The core is handed to HttpServer, which owns it; m_core keeps a plain pointer to reach it.
FixtureServer::FixtureServer(Tls tls)
    : m_tls(tls) {
    auto core = std::make_unique<FixtureServerCore>();
    core->tls = tls;
    m_core = core.get();
    m_server = std::make_unique<HttpServer>(std::move(core));
    QMutexLocker lock(&m_core->mutex);
    // Set once the server is built, as apiUrl() needs its port.
    m_core->apiUrl = apiUrl();
}

QString FixtureServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_tls == Tls::None ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(m_server->port());
}

QString FixtureServer::apiUrl() const {
    return baseUrl() + QStringLiteral("api/");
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

// Answers 0 when no port could be opened.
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

QByteArray FixtureServer::png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray FixtureServer::png(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return png(image);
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

// Counts the core's log, which reset() empties, so hits are counted since the last reset.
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

int FixtureServer::openConnections() const {
    QMutexLocker lock(&m_core->mutex);
    return int(m_core->answered.size());
}

int FixtureServer::heldCount() const {
    QMutexLocker lock(&m_core->mutex);
    return int(m_core->held.size());
}

void FixtureServer::releaseHeld(int count) {
    // Run on the core's thread and waited for, so the released replies have been handed to deliver
    // when this returns.
    QMetaObject::invokeMethod(
        m_core, [this, count] { m_core->release(count); }, Qt::BlockingQueuedConnection);
}

void FixtureServer::releaseAll() {
    releaseHeld(std::numeric_limits<int>::max());
}

// Held replies and the weather route are left as they are.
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
