#include "FixtureServer.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

namespace {

using RouteKey = QPair<QByteArray, QString>;

constexpr qint64 StreamChunk = 64 * 1024;

// Decodes %XX only: a '+' stays a '+'.
QMap<QString, QString> decodeFields(const QByteArray& encoded) {
    QMap<QString, QString> fields;
    if (encoded.isEmpty())
        return fields;
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
    }
    return fields;
}

// The named fields of a multipart/form-data body; files keep their bytes as sent.
void decodeParts(const QByteArray& contentType, const QByteArray& body, RecordedRequest& request) {
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return;
    QByteArray boundary = contentType.mid(at + 9);
    if (const qsizetype semicolon = boundary.indexOf(';'); semicolon >= 0)
        boundary = boundary.left(semicolon);
    boundary = "--" + boundary.trimmed().replace("\"", "");
    qsizetype pos = body.indexOf(boundary);
    while (pos >= 0) {
        const qsizetype start = pos + boundary.size();
        if (body.mid(start, 2) == "--")
            break;
        const qsizetype next = body.indexOf(boundary, start);
        if (next < 0)
            break;
        QByteArray part = body.mid(start, next - start);
        if (part.startsWith("\r\n"))
            part.remove(0, 2);
        if (part.endsWith("\r\n"))
            part.chop(2);
        const qsizetype headerEnd = part.indexOf("\r\n\r\n");
        if (headerEnd >= 0) {
            QByteArray name;
            QByteArray type;
            for (const QByteArray& line : part.left(headerEnd).split('\n')) {
                const QByteArray lower = line.trimmed().toLower();
                if (lower.startsWith("content-disposition:")) {
                    const qsizetype n = lower.indexOf("name=\"");
                    if (n >= 0) {
                        const QByteArray rest = line.trimmed().mid(n + 6);
                        name = rest.left(rest.indexOf('"'));
                    }
                } else if (lower.startsWith("content-type:")) {
                    type = line.trimmed().mid(13).trimmed();
                }
            }
            if (!name.isEmpty()) {
                request.parts.insert(QString::fromUtf8(name), part.mid(headerEnd + 4));
                request.partTypes.insert(QString::fromUtf8(name), type);
            }
        }
        pos = next;
    }
}

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 507:
        return "Insufficient Storage";
    default:
        return "Status";
    }
}

} // namespace

// Lives on the server thread. The routing state is shared with the main thread under the mutex;
// sockets are touched on the server thread only.
class FixtureServerCore : public QObject {
public:
    struct Held {
        QPointer<QTcpSocket> socket;
        FixtureReply reply;
    };

    mutable QMutex mutex;
    QHash<RouteKey, FixtureReply> routes;
    QHash<RouteKey, QList<FixtureReply>> queued;
    QList<RecordedRequest> log;
    QList<Held> held;
    FixtureServer::Responder responder;
    QString apiUrl;
    QString uploadPath;
    QString uploadToken;
    QMap<QString, QByteArray> uploaded;
    std::atomic<qint64> streamed{0};
    std::atomic<int> streams{0};
    QMap<QString, QByteArray> uploadedTypes;
    QString bucketPrefix;
    QString weatherPath;
    QString weatherKey;
    QString weatherText;
    QString weatherTemperature;
    FixtureServer::Limits limits;
    qint64 storedBytes = 0;

    quint16 listen() {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            qFatal("FixtureServer: cannot listen: %s", qPrintable(m_server->errorString()));
        connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        return m_server->serverPort();
    }

    // Accepted sockets are children of the server: they go with it.
    void stop() {
        {
            QMutexLocker lock(&mutex);
            held.clear();
        }
        m_pending.clear();
        m_pendingBodyBytes = 0;
        m_open.clear();
        for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>()) {
            socket->disconnect(this);
            socket->abort();
        }
        delete m_server;
        m_server = nullptr;
    }

    void release(int count) {
        QList<Held> due;
        {
            QMutexLocker lock(&mutex);
            while (count-- > 0 && !held.isEmpty())
                due.append(held.takeFirst());
        }
        for (const Held& h : due)
            send(h.socket, h.reply);
    }

private:
    // Under the mutex.
    FixtureReply store(const RecordedRequest& request) {
        if (QString::fromUtf8(request.parts.value(QStringLiteral("token"))) != uploadToken)
            return FixtureServer::json(R"({"error":"bad token"})", 401);
        const QString objectKey = QString::fromUtf8(request.parts.value(QStringLiteral("key")));
        const QByteArray data = request.parts.value(QStringLiteral("file"));
        const qint64 after = storedBytes - uploaded.value(objectKey).size() + data.size();
        if (limits.maxStoredBytes > 0 && after > limits.maxStoredBytes)
            return FixtureServer::json(R"({"error":"the store is full"})", 507);
        storedBytes = after;
        uploaded.insert(objectKey, data);
        uploadedTypes.insert(objectKey, request.partTypes.value(QStringLiteral("file")));
        return FixtureServer::json(
            QJsonDocument(QJsonObject{{QStringLiteral("key"), objectKey},
                                      {QStringLiteral("hash"),
                                       QString::fromLatin1(QByteArray::number(qHash(data), 16))}})
                .toJson(QJsonDocument::Compact));
    }

    // Under the mutex.
    FixtureReply stored(const RecordedRequest& request) const {
        const QString objectKey = request.path.mid(bucketPrefix.size());
        if (!uploaded.contains(objectKey))
            return FixtureServer::json(R"({"error":"no such key"})", 404);
        FixtureReply reply;
        reply.contentType = uploadedTypes.value(objectKey);
        reply.body = uploaded.value(objectKey);
        return reply;
    }

    // Under the mutex.
    FixtureReply weather(const RecordedRequest& request) const {
        if (request.query.value(QStringLiteral("ak")) != weatherKey)
            return FixtureServer::json(R"({"error":-3,"status":"No result available"})");
        return FixtureServer::weatherReply(weatherText, weatherTemperature);
    }

    void accept() {
        const FixtureServer::Limits limit = currentLimits();
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropped(socket); });
            // Every connection is taken off the queue and answered, so a flood of them neither
            // fills the queue nor leaves the listening socket ready for ever.
            if (limit.maxConnections > 0 && m_open.size() >= limit.maxConnections &&
                !evictSlowest()) {
                send(socket, FixtureServer::json(R"({"error":"too many connections"})", 503));
                continue;
            }
            m_open.insert(socket);
            m_pending.insert(socket, Pending{{}, m_accepted++, 0});
            if (limit.headDeadlineMs > 0) {
                QTimer::singleShot(limit.headDeadlineMs, socket, [this, socket] {
                    const auto it = m_pending.constFind(socket);
                    if (it != m_pending.constEnd() && !it->headRead)
                        refuse(socket, 408, "the request head took too long");
                });
            }
            if (limit.maxHeaderBytes > 0 || limit.maxBodyBytes > 0)
                socket->setReadBufferSize(StreamChunk); // a request is checked as it arrives
            if (limit.idleTimeoutMs > 0) {
                auto* idle = new QTimer(socket);
                idle->setSingleShot(true);
                // Also a reply the client never reads: the connection moves or it goes.
                connect(idle, &QTimer::timeout, socket, [this, socket] {
                    forget(socket);
                    socket->abort();
                    if (m_open.contains(socket))
                        dropped(socket);
                });
                connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
                connect(socket, &QTcpSocket::bytesWritten, idle, qOverload<>(&QTimer::start));
                idle->start(limit.idleTimeoutMs);
            }
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    FixtureServer::Limits currentLimits() const {
        QMutexLocker lock(&mutex);
        return limits;
    }

    // A request over a limit: the reply says which, and the rest of it is never read.
    void refuse(QTcpSocket* socket, int status, const QByteArray& reason) {
        forget(socket);
        send(socket, FixtureServer::json(R"({"error":")" + reason + R"("})", status));
    }

    // Stops reading the connection's request.
    void forget(QTcpSocket* socket) {
        const auto it = m_pending.constFind(socket);
        if (it == m_pending.constEnd())
            return;
        m_pendingBodyBytes -= it->bodyBytes;
        m_pending.erase(it);
    }

    // Closes the connection whose request has been read the longest without being whole; false
    // when every open connection has its whole request in.
    bool evictSlowest() {
        QTcpSocket* oldest = nullptr;
        quint64 serial = std::numeric_limits<quint64>::max();
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (it->serial < serial) {
                serial = it->serial;
                oldest = it.key();
            }
        }
        if (!oldest)
            return false;
        forget(oldest);
        oldest->abort();
        if (m_open.contains(oldest))
            dropped(oldest);
        return true;
    }

    void dropped(QTcpSocket* socket) {
        m_open.remove(socket);
        forget(socket);
        {
            QMutexLocker lock(&mutex);
            held.removeIf([socket](const Held& h) { return h.socket == socket || !h.socket; });
        }
        socket->deleteLater();
    }

    void read(QTcpSocket* socket) {
        auto it = m_pending.find(socket);
        if (it == m_pending.end())
            return; // answered already; the rest is ignored
        QByteArray& buffer = it->data;
        buffer += socket->readAll();
        const FixtureServer::Limits limit = currentLimits();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (limit.maxHeaderBytes > 0 &&
            (headerEnd < 0 ? buffer.size() : headerEnd + 4) > limit.maxHeaderBytes) {
            refuse(socket, 431, "the request head is too large");
            return;
        }
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        RecordedRequest request;
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(),
                                       line.mid(colon + 1).trimmed());
        }
        bool known = true;
        const QByteArray announced = request.headers.value("content-length", "0");
        const qint64 length = announced.toLongLong(&known);
        if (!known || length < 0) {
            refuse(socket, 400, "bad Content-Length");
            return;
        }
        if (limit.maxBodyBytes > 0 && length > limit.maxBodyBytes) {
            refuse(socket, 413, "the body is too large");
            return;
        }
        if (!it->headRead) {
            it->headRead = true;
            if (limit.maxPendingBodyBytes > 0 &&
                m_pendingBodyBytes + length > limit.maxPendingBodyBytes) {
                refuse(socket, 503, "too many bodies are being received");
                return;
            }
            it->bodyBytes = length;
            m_pendingBodyBytes += length;
        }
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        forget(socket);

        request.target = target;
        const qsizetype question = target.indexOf('?');
        request.path = QString::fromUtf8(
            QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
        if (question >= 0)
            request.query = decodeFields(target.mid(question + 1));
        if (request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"))
            request.form = decodeFields(request.body);
        if (request.headers.value("content-type").startsWith("multipart/form-data"))
            decodeParts(request.headers.value("content-type"), request.body, request);
        answer(socket, request);
    }

    void answer(QTcpSocket* socket, const RecordedRequest& request) {
        const RouteKey key(request.method, request.path);
        FixtureReply reply;
        {
            QMutexLocker lock(&mutex);
            if (limits.keepsLog)
                log.append(request);
            auto queue = queued.find(key);
            if (queue != queued.end() && !queue->isEmpty())
                reply = queue->takeFirst();
            else if (routes.contains(key))
                reply = routes.value(key);
            else if (!uploadPath.isEmpty() && key == RouteKey("POST", uploadPath))
                reply = store(request);
            else if (!bucketPrefix.isEmpty() && request.method == "GET" &&
                     request.path.startsWith(bucketPrefix))
                reply = stored(request);
            else if (!weatherPath.isEmpty() && key == RouteKey("GET", weatherPath))
                reply = weather(request);
            else if (std::optional<FixtureReply> answered =
                         responder ? responder(request) : std::nullopt)
                reply = std::move(*answered);
            else if (key == RouteKey("GET", QStringLiteral("/gate.php")))
                reply = request.query.value(QStringLiteral("version")) == QStringLiteral("3")
                            ? FixtureServer::json(
                                  QJsonDocument(QJsonObject{{QStringLiteral("stateCode"), 0},
                                                            {QStringLiteral("url"), apiUrl}})
                                      .toJson(QJsonDocument::Compact))
                            : FixtureServer::envelope(1, QJsonValue(QJsonValue::Undefined),
                                                      QStringLiteral("unsupported version"));
            else
                reply = FixtureServer::json(
                    QJsonDocument(
                        QJsonObject{{QStringLiteral("error"),
                                     QStringLiteral("no route for %1 %2")
                                         .arg(QString::fromLatin1(request.method), request.path)}})
                        .toJson(QJsonDocument::Compact),
                    404);
            if (reply.stored && !uploadPath.isEmpty() && key == RouteKey("POST", uploadPath)) {
                FixtureReply answer = store(request);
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
                               [this, socket, reply] { send(socket, reply); });
            return;
        }
        send(socket, reply);
    }

    static bool hasHeader(const FixtureReply& reply, const QByteArray& name) {
        for (const auto& header : reply.headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    void send(QTcpSocket* socket, const FixtureReply& reply) {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (reply.closeBeforeReply) {
            socket->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' +
                          reasonPhrase(reply.status) + "\r\n";
        if (!reply.contentType.isEmpty() && !hasHeader(reply, "Content-Type"))
            head += "Content-Type: " + reply.contentType + "\r\n";
        if (reply.streamBytes == 0 && !hasHeader(reply, "Content-Length"))
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        for (const auto& header : reply.headers)
            head += header.first + ": " + header.second + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (reply.streamBytes > 0) {
            if (reply.chunked)
                head.insert(head.size() - 2, "Transfer-Encoding: chunked\r\n");
            socket->write(head);
            stream(socket, reply.streamBytes, reply.chunked);
            return;
        }
        if (reply.dripMs > 0) {
            socket->write(head);
            drip(socket, reply.body, reply.dripMs);
            return;
        }
        if (reply.closeMidBody)
            socket->write(head + reply.body.left(reply.body.size() / 2));
        else
            socket->write(head + reply.body);
        socket->disconnectFromHost(); // after the pending bytes are written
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

    // A request still being read: what came so far, when its connection was accepted (in
    // order), and the body it announced once its head is read.
    struct Pending {
        QByteArray data;
        quint64 serial = 0;
        qint64 bodyBytes = 0;
        bool headRead = false;
    };

    QTcpServer* m_server = nullptr;
    // Connections whose request is still being read.
    QHash<QTcpSocket*, Pending> m_pending;
    qint64 m_pendingBodyBytes = 0;
    quint64 m_accepted = 0;
    // Connections counted against the limit: accepted and not yet closed.
    QSet<QTcpSocket*> m_open;
};

FixtureServer::FixtureServer() {
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("FixtureServer"));
    m_core = new FixtureServerCore;
    m_core->moveToThread(m_thread);
    m_thread->start();
    QMetaObject::invokeMethod(
        m_core, [this] { m_port = m_core->listen(); }, Qt::BlockingQueuedConnection);
    QMutexLocker lock(&m_core->mutex);
    m_core->apiUrl = apiUrl();
}

FixtureServer::~FixtureServer() {
    QMetaObject::invokeMethod(
        m_core, [this] { m_core->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_core;
    delete m_thread;
}

QString FixtureServer::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QString FixtureServer::apiUrl() const {
    return baseUrl() + QStringLiteral("api/");
}

void FixtureServer::setReply(const QByteArray& method, const QString& path, FixtureReply reply) {
    QMutexLocker lock(&m_core->mutex);
    m_core->routes.insert(RouteKey(method, path), std::move(reply));
}

void FixtureServer::setLimits(const Limits& limits) {
    QMutexLocker lock(&m_core->mutex);
    m_core->limits = limits;
}

void FixtureServer::setResponder(Responder responder) {
    QMutexLocker lock(&m_core->mutex);
    m_core->responder = std::move(responder);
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
    FixtureReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

FixtureReply FixtureServer::envelope(int stateCode, const QJsonValue& data,
                                     const std::optional<QString>& errorMsg) {
    QJsonObject object{{QStringLiteral("stateCode"), stateCode}};
    if (errorMsg)
        object.insert(QStringLiteral("errorMsg"), *errorMsg);
    if (!data.isUndefined())
        object.insert(QStringLiteral("data"), data);
    return json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QList<RecordedRequest> FixtureServer::requests() const {
    QMutexLocker lock(&m_core->mutex);
    return m_core->log;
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
    m_core->responder = nullptr;
    m_core->log.clear();
}

void FixtureServer::enableUploadRoute(const QString& path, const QString& token) {
    QMutexLocker lock(&m_core->mutex);
    m_core->uploadPath = path;
    m_core->uploadToken = token;
}

QMap<QString, QByteArray> FixtureServer::uploadedObjects() const {
    QMutexLocker lock(&m_core->mutex);
    return m_core->uploaded;
}

void FixtureServer::serveUploadedObjects(const QString& prefix) {
    QMutexLocker lock(&m_core->mutex);
    m_core->bucketPrefix = prefix;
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
    const QJsonObject today{{QStringLiteral("date"), QStringLiteral("周一 12月14日 (实时：8℃)")},
                            {QStringLiteral("dayPictureUrl"), QString()},
                            {QStringLiteral("weather"), weather},
                            {QStringLiteral("wind"), QStringLiteral("北风3-4级")},
                            {QStringLiteral("temperature"), temperature}};
    const QJsonObject place{{QStringLiteral("currentCity"), QStringLiteral("北京")},
                            {QStringLiteral("pm25"), QStringLiteral("56")},
                            {QStringLiteral("weather_data"), QJsonArray{today}}};
    return json(QJsonDocument(QJsonObject{{QStringLiteral("error"), 0},
                                          {QStringLiteral("status"), QStringLiteral("success")},
                                          {QStringLiteral("results"), QJsonArray{place}}})
                    .toJson(QJsonDocument::Compact));
}
