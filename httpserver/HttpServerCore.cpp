#include "HttpServerCore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <sys/socket.h>

namespace {

// A request is read this much at a time while a limit holds, so it is checked as it arrives.
constexpr qint64 ReadChunk = 64 * 1024;
// A reply is handed to its socket this much at a time, the next slice once the system has taken
// all but one: what a client does not read stays in the body it shares with others.
constexpr qint64 WriteSlice = 64 * 1024;
// Once its reply is written whole, a connection is read on until its client closes: input still
// on its way (the rest of a refused request) must meet an open socket, or the system answers it
// with a reset that can take the reply from the client before it is read. At most this long, and
// this long without a byte.
constexpr int LingerMs = 30 * 1000;
constexpr int LingerQuietMs = 5 * 1000;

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

// RFC 2046 bounds a boundary to 70 characters, none of them a line break, so that a delimiter
// is checked in a bounded time wherever its text turns up.
constexpr qsizetype MaxBoundaryBytes = 70;

// The value of a header's parameter (as "boundary" of a Content-Type, or "name" of a
// Content-Disposition), unquoted; nothing when the header has none. Parameters are read whole,
// so that "name" is never found inside "filename", nor a ';' of a quoted value taken for the end.
std::optional<QByteArray> parameter(QByteArrayView header, QByteArrayView wanted) {
    const auto blank = [&header](qsizetype at) {
        return at < header.size() && (header[at] == ' ' || header[at] == '\t');
    };
    // The first ';' ends the type, which no parameter precedes.
    for (qsizetype at = header.indexOf(';'); at >= 0 && at < header.size();
         at = header.indexOf(';', at)) {
        ++at;
        const qsizetype nameAt = at;
        while (at < header.size() && header[at] != '=' && header[at] != ';')
            ++at;
        const QByteArrayView name = header.sliced(nameAt, at - nameAt).trimmed();
        if (at >= header.size() || header[at] != '=')
            continue;
        ++at;
        while (blank(at))
            ++at;
        QByteArray value;
        if (at < header.size() && header[at] == '"') {
            for (++at; at < header.size() && header[at] != '"'; ++at) {
                if (header[at] == '\\' && at + 1 < header.size())
                    ++at;
                value += header[at];
            }
            if (at < header.size())
                ++at; // past the closing quote
        } else {
            const qsizetype valueAt = at;
            while (at < header.size() && header[at] != ';')
                ++at;
            value = header.sliced(valueAt, at - valueAt).trimmed().toByteArray();
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Where `needle` first is in `haystack` from `from`, or -1. glibc's search stays linear in the
// haystack whatever its bytes, where QByteArrayView's grows with the needle's length on a body
// made to match most of it (seconds for 16 MB of one letter against a long boundary).
qsizetype findBytes(QByteArrayView haystack, QByteArrayView needle, qsizetype from) {
    if (from > haystack.size())
        return -1;
    const void* found = ::memmem(haystack.data() + from, size_t(haystack.size() - from),
                                 needle.data(), size_t(needle.size()));
    return found ? static_cast<const char*>(found) - haystack.data() : -1;
}

// The named fields of a multipart/form-data body; files keep their bytes as sent, each field's
// bytes copied once, out of the body, whatever its size. A part ends only at a delimiter (RFC
// 2046): a line break, "--" and the boundary, then spaces or tabs and a line break, or "--" where
// the last part ends; the first may open the body with no line break before it. The boundary's
// text anywhere else, after a line break or not, is the part's own, so a file that holds it is
// kept whole. False, and the body not to be taken, without a boundary, a part's head or the
// close delimiter: its last part may have been cut on its way.
bool decodeParts(QByteArrayView contentType, QByteArrayView body, HttpRequest& request) {
    const std::optional<QByteArray> boundary = parameter(contentType, "boundary");
    if (!boundary || boundary->isEmpty() || boundary->size() > MaxBoundaryBytes ||
        boundary->contains('\r') || boundary->contains('\n'))
        return false;
    const QByteArray dashed = "--" + *boundary;
    const QByteArray delimiter = "\r\n" + dashed;

    // A delimiter's line: from its "--" at `at`, where the part after it begins (the body's end
    // after the close delimiter), or -1 where the line is not one.
    bool closed = false;
    const auto lineEnd = [&](qsizetype at) -> qsizetype {
        if (!body.sliced(at).startsWith(dashed))
            return -1;
        at += dashed.size();
        const bool close = body.sliced(at).startsWith("--");
        if (close)
            at += 2;
        while (at < body.size() && (body[at] == ' ' || body[at] == '\t'))
            ++at;
        if (close && at == body.size()) {
            closed = true;
            return at;
        }
        if (!body.sliced(at).startsWith("\r\n"))
            return -1;
        closed = close;
        return at + 2;
    };
    // The next delimiter from `from`: where the part before it ends, and `next` where the part
    // after it begins.
    const auto nextDelimiter = [&](qsizetype from, qsizetype& next) -> qsizetype {
        for (qsizetype at = findBytes(body, delimiter, from); at >= 0;
             at = findBytes(body, delimiter, at + 2)) {
            if ((next = lineEnd(at + 2)) >= 0)
                return at;
        }
        return -1;
    };

    qsizetype start = lineEnd(0);
    if (start < 0 && nextDelimiter(0, start) < 0)
        return false;
    while (!closed) {
        qsizetype next = -1;
        const qsizetype end = nextDelimiter(start, next);
        if (end < 0)
            return false;
        const QByteArrayView part = body.sliced(start, end - start);
        start = next;
        // A part may have no head at all, its content right after the line break.
        const qsizetype headEnd = part.startsWith("\r\n") ? 0 : part.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        std::optional<QByteArray> name;
        QByteArray type;
        for (const QByteArray& line : part.first(headEnd).toByteArray().split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray field = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (field == "content-disposition")
                name = parameter(value, "name");
            else if (field == "content-type")
                type = value;
        }
        if (!name || name->isEmpty())
            continue;
        const qsizetype contentAt = headEnd + (headEnd == 0 ? 2 : 4);
        request.parts.insert(QString::fromUtf8(*name), part.sliced(contentAt).toByteArray());
        request.partTypes.insert(QString::fromUtf8(*name), type);
    }
    return true;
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

bool hasHeader(const HttpReply& reply, const QByteArray& name) {
    for (const auto& header : reply.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

HttpServerCore::HttpServerCore() {
    m_clock.start();
}

HttpServerCore::~HttpServerCore() = default;

QTcpServer* HttpServerCore::makeListener() {
    return new QTcpServer(this);
}

quint16 HttpServerCore::listen() {
    m_server = makeListener();
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("HttpServer: cannot listen: %s", qPrintable(m_server->errorString()));
    // A connection is pending once it can be read: for TLS, after its handshake.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
    return m_server->serverPort();
}

// Accepted sockets are children of the server: they go with it.
void HttpServerCore::stop() {
    m_pending.clear();
    m_pendingBodyBytes = 0;
    m_open.clear();
    m_overLimit.clear();
    m_lingering.clear();
    m_replies.clear();
    m_bodyUsers.clear();
    {
        QMutexLocker lock(&mutex);
        traffic.replies = 0;
        traffic.queuedBytes = 0;
    }
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>()) {
        socket->disconnect(this);
        socket->abort();
    }
    delete m_server;
    m_server = nullptr;
}

void HttpServerCore::record(const HttpRequest& request) {
    if (limits.keepsLog)
        log.append(request);
}

bool HttpServerCore::isUpload(const HttpRequest& request) const {
    return !uploadPath.isEmpty() && request.method == "POST" && request.path == uploadPath;
}

HttpReply HttpServerCore::storeUpload(const HttpRequest& request) {
    if (QString::fromUtf8(request.parts.value(QStringLiteral("token"))) != uploadToken)
        return HttpReply::json(R"({"error":"bad token"})", 401);
    const QString objectKey = QString::fromUtf8(request.parts.value(QStringLiteral("key")));
    const QByteArray data = request.parts.value(QStringLiteral("file"));
    if (!store.put(objectKey, data, request.partTypes.value(QStringLiteral("file")),
                   limits.maxStoredBytes, limits.maxStoredMemoryBytes))
        return HttpReply::json(R"({"error":"the store is full"})", 507);
    return HttpReply::json(
        QJsonDocument(QJsonObject{{QStringLiteral("key"), objectKey},
                                  {QStringLiteral("hash"),
                                   QString::fromLatin1(QByteArray::number(qHash(data), 16))}})
            .toJson(QJsonDocument::Compact));
}

std::optional<HttpReply> HttpServerCore::objectStore(const HttpRequest& request) {
    if (isUpload(request))
        return storeUpload(request);
    if (bucketPrefix.isEmpty() || request.method != "GET" || !request.path.startsWith(bucketPrefix))
        return std::nullopt;
    const QString objectKey = request.path.mid(bucketPrefix.size());
    if (!store.contains(objectKey))
        return HttpReply::json(R"({"error":"no such key"})", 404);
    std::optional<ObjectStore::Read> read = store.read(objectKey);
    if (!read)
        return HttpReply::json(R"({"error":"the object cannot be read"})", 500);
    HttpReply reply;
    reply.contentType = read->type;
    reply.body = std::move(read->data);
    reply.file = std::move(read->file);
    reply.fileBytes = read->fileBytes;
    return reply;
}

HttpReply HttpServerCore::fallback(const HttpRequest& request) const {
    if (request.method == "GET" && request.path == QStringLiteral("/gate.php")) {
        if (request.query.value(QStringLiteral("version")) != QStringLiteral("3"))
            return HttpReply::envelope(1, QJsonValue(QJsonValue::Undefined),
                                       QStringLiteral("unsupported version"));
        return HttpReply::json(QJsonDocument(QJsonObject{{QStringLiteral("stateCode"), 0},
                                                         {QStringLiteral("url"), apiUrl}})
                                   .toJson(QJsonDocument::Compact));
    }
    return HttpReply::json(
        QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                   QStringLiteral("no route for %1 %2")
                                       .arg(QString::fromLatin1(request.method), request.path)}})
            .toJson(QJsonDocument::Compact),
        404);
}

void HttpServerCore::answer(QTcpSocket* socket, const HttpRequest& request) {
    HttpReply reply;
    {
        QMutexLocker lock(&mutex);
        record(request);
        if (std::optional<HttpReply> kept = objectStore(request))
            reply = std::move(*kept);
        else if (std::optional<HttpReply> answered = responder ? responder(request) : std::nullopt)
            reply = std::move(*answered);
        else
            reply = fallback(request);
    }
    send(socket, reply);
}

void HttpServerCore::closed(QTcpSocket*) {
}

QByteArray HttpServerCore::head(const HttpReply& reply, bool withLength) {
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty() && !hasHeader(reply, "Content-Type"))
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (withLength && !hasHeader(reply, "Content-Length"))
        head += "Content-Length: " + QByteArray::number(reply.length()) + "\r\n";
    for (const auto& header : reply.headers)
        head += header.first + ": " + header.second + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

void HttpServerCore::send(QTcpSocket* socket, const HttpReply& reply) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState || m_replies.contains(socket))
        return;
    const HttpServer::Limits limit = currentLimits();
    if (limit.maxQueuedReplyBytes > 0) {
        // A body read from disk holds no more than its slices.
        const bool shared = !reply.body.isEmpty() && m_bodyUsers.contains(reply.body.constData());
        const qint64 cost = head(reply, true).size() + qMin(WriteSlice, reply.length()) +
                            (shared ? 0 : reply.body.size());
        QMutexLocker lock(&mutex);
        if (traffic.queuedBytes + cost > limit.maxQueuedReplyBytes) {
            lock.unlock();
            // A few bytes, let through whatever is queued, so that the client hears why.
            start(socket, HttpReply::json(R"({"error":"too many replies are being sent"})", 503));
            return;
        }
    }
    start(socket, reply);
}

void HttpServerCore::start(QTcpSocket* socket, const HttpReply& reply) {
    const HttpServer::Limits limit = currentLimits();
    Outgoing& out = m_replies[socket];
    out.body = reply.body;
    out.file = reply.file;
    out.length = reply.length();
    const QByteArray start = head(reply, true);
    {
        QMutexLocker lock(&mutex);
        ++traffic.replies;
        if (!out.body.isEmpty() && m_bodyUsers[out.body.constData()]++ == 0)
            queue(out.body.size());
        queue(start.size());
    }
    out.buffered = start.size();
    out.movedAt = m_clock.nsecsElapsed();
    connect(socket, &QTcpSocket::bytesWritten, this,
            [this, socket](qint64 bytes) { written(socket, bytes); });
    if (limit.replyStallMs > 0) {
        auto* stall = new QTimer(socket);
        stall->setSingleShot(true);
        connect(stall, &QTimer::timeout, this, [this, socket] { cutOff(socket); });
        connect(socket, &QTcpSocket::bytesWritten, stall, qOverload<>(&QTimer::start));
        stall->start(limit.replyStallMs);
    }
    if (limit.replyDeadlineMs > 0)
        QTimer::singleShot(limit.replyDeadlineMs, socket, [this, socket] { cutOff(socket); });
    socket->write(start);
    writeMore(socket);
}

void HttpServerCore::writeMore(QTcpSocket* socket) {
    const auto it = m_replies.find(socket);
    if (it == m_replies.end() || socket->state() != QAbstractSocket::ConnectedState)
        return;
    Outgoing& out = *it;
    if (out.offset < out.length && out.buffered <= WriteSlice) {
        const qint64 slice = qMin(WriteSlice, out.length - out.offset);
        if (out.file) {
            const QByteArray bytes = out.file->read(slice);
            if (bytes.size() != slice) {
                // The client learns from the short body that it is not whole.
                qWarning("HttpServer: cannot read a stored object: %s",
                         qPrintable(out.file->errorString()));
                drop(socket);
                return;
            }
            socket->write(bytes);
        } else {
            // The socket copies the slice; the body itself is never copied.
            socket->write(out.body.constData() + out.offset, slice);
        }
        out.offset += slice;
        out.buffered += slice;
        QMutexLocker lock(&mutex);
        queue(slice);
    }
    if (out.offset < out.length)
        return;
    // TLS has no half-close of its own: its socket closes once the pending bytes are written.
    if (qobject_cast<QSslSocket*>(socket))
        socket->disconnectFromHost();
    else if (socket->bytesToWrite() == 0)
        linger(socket);
}

void HttpServerCore::written(QTcpSocket* socket, qint64 bytes) {
    const auto it = m_replies.find(socket);
    if (it == m_replies.end())
        return;
    it->buffered -= bytes;
    it->movedAt = m_clock.nsecsElapsed();
    {
        QMutexLocker lock(&mutex);
        queue(-bytes);
    }
    writeMore(socket);
}

// A reply past its stall limit or deadline: the connection goes, and what it held with it.
void HttpServerCore::cutOff(QTcpSocket* socket) {
    if (m_replies.contains(socket))
        drop(socket);
}

// The reply's connection closed: what it held is queued no more.
void HttpServerCore::finish(QTcpSocket* socket) {
    const auto it = m_replies.find(socket);
    if (it == m_replies.end())
        return;
    QMutexLocker lock(&mutex);
    --traffic.replies;
    queue(-it->buffered);
    if (!it->body.isEmpty()) {
        const auto users = m_bodyUsers.find(it->body.constData());
        if (--*users == 0) {
            queue(-it->body.size());
            m_bodyUsers.erase(users);
        }
    }
    m_replies.erase(it);
}

void HttpServerCore::queue(qint64 bytes) {
    traffic.queuedBytes += bytes;
    traffic.peakQueuedBytes = qMax(traffic.peakQueuedBytes, traffic.queuedBytes);
}

void HttpServerCore::accept() {
    const HttpServer::Limits limit = currentLimits();
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { dropped(socket); });
        // Every connection is taken off the queue and answered, so a flood of them neither fills
        // the queue nor leaves the listening socket ready for ever. One that finds no room waits
        // for a place as HttpServer::Limits tells; if none is to be had it is told so once its
        // head is in, and reads the 503 rather than a reset.
        const bool overLimit =
            limit.maxConnections > 0 && m_open.size() - m_overLimit.size() >= limit.maxConnections;
        if (overLimit) {
            // Those waiting are bounded too: the one that came longest ago goes.
            if (m_overLimit.size() >= limit.maxConnections) {
                const auto oldest = std::min_element(m_overLimit.cbegin(), m_overLimit.cend());
                drop(oldest.key());
            }
            m_overLimit.insert(socket, m_clock.nsecsElapsed());
        }
        m_open.insert(socket);
        m_pending.insert(socket, Pending{{}, m_clock.nsecsElapsed(), 0, false, overLimit});
        if (limit.headDeadlineMs > 0) {
            QTimer::singleShot(limit.headDeadlineMs, socket, [this, socket] {
                const auto it = m_pending.constFind(socket);
                if (it != m_pending.constEnd() && !it->headRead)
                    refuse(socket, 408, "the request head took too long");
            });
        }
        if (limit.maxHeaderBytes > 0 || limit.maxBodyBytes > 0)
            socket->setReadBufferSize(ReadChunk);
        if (limit.idleTimeoutMs > 0) {
            auto* idle = new QTimer(socket);
            idle->setSingleShot(true);
            connect(idle, &QTimer::timeout, socket, [this, socket] {
                if (m_replies.contains(socket) || m_lingering.contains(socket))
                    return; // the reply's own limits hold from its start
                drop(socket);
            });
            connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
            idle->start(limit.idleTimeoutMs);
        }
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
    }
}

HttpServer::Limits HttpServerCore::currentLimits() const {
    QMutexLocker lock(&mutex);
    return limits;
}

// A request over a limit: the reply says which, and the rest of it is never read.
void HttpServerCore::refuse(QTcpSocket* socket, int status, const QByteArray& reason) {
    forget(socket);
    send(socket, HttpReply::json(R"({"error":")" + reason + R"("})", status));
}

// Stops reading the connection's request.
void HttpServerCore::forget(QTcpSocket* socket) {
    const auto it = m_pending.constFind(socket);
    if (it == m_pending.constEnd())
        return;
    m_pendingBodyBytes -= it->bodyBytes;
    m_pending.erase(it);
}

// A connection that came past the limit, its request's head now in: it takes a place freed
// meanwhile, or another's (makeRoom). False when none is to be had.
bool HttpServerCore::takePlace(QTcpSocket* socket) {
    const int maxConnections = currentLimits().maxConnections;
    if (maxConnections > 0 && m_open.size() - m_overLimit.size() >= maxConnections && !makeRoom())
        return false;
    m_overLimit.remove(socket);
    return true;
}

// Closes one connection to make room for a newcomer: the first that the order of
// HttpServer::Limits gives. False when nothing may go.
bool HttpServerCore::makeRoom() {
    QTcpSocket* victim = nullptr;
    qint64 since = std::numeric_limits<qint64>::max();
    const auto consider = [&](QTcpSocket* socket, qint64 at) {
        if (at < since && !m_overLimit.contains(socket)) {
            since = at;
            victim = socket;
        }
    };
    for (auto it = m_lingering.cbegin(); it != m_lingering.cend(); ++it)
        consider(it.key(), it.value());
    if (!victim) {
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
            if (it->data.isEmpty())
                consider(it.key(), it->movedAt);
        }
    }
    if (!victim) {
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            consider(it.key(), it->movedAt);
        for (auto it = m_replies.cbegin(); it != m_replies.cend(); ++it)
            consider(it.key(), it->movedAt);
    }
    if (!victim)
        return false;
    drop(victim);
    return true;
}

// Closes the connection at once; what it held goes with it.
void HttpServerCore::drop(QTcpSocket* socket) {
    forget(socket);
    socket->abort();
    if (m_open.contains(socket))
        dropped(socket); // in case the abort did not report it
}

void HttpServerCore::dropped(QTcpSocket* socket) {
    m_open.remove(socket);
    m_overLimit.remove(socket);
    m_lingering.remove(socket);
    forget(socket);
    finish(socket);
    closed(socket);
    socket->deleteLater();
}

// The reply is written whole: the connection stops sending and reads until its client closes.
void HttpServerCore::linger(QTcpSocket* socket) {
    if (m_lingering.contains(socket) || !m_open.contains(socket))
        return;
    finish(socket);
    m_lingering.insert(socket, m_clock.elapsed());
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    auto* quiet = new QTimer(socket);
    quiet->setSingleShot(true);
    connect(quiet, &QTimer::timeout, this, [this, socket] { drop(socket); });
    connect(socket, &QTcpSocket::readyRead, quiet, qOverload<>(&QTimer::start));
    quiet->start(LingerQuietMs);
    QTimer::singleShot(LingerMs, socket, [this, socket] { drop(socket); });
    drain(socket);
}

// Input past the request, or the rest of a refused one: dropped as it comes, so that none is
// left unread when the connection closes.
void HttpServerCore::drain(QTcpSocket* socket) {
    while (socket->bytesAvailable() > 0)
        socket->read(ReadChunk);
}

void HttpServerCore::read(QTcpSocket* socket) {
    auto it = m_pending.find(socket);
    if (it == m_pending.end()) {
        drain(socket); // answered already
        return;
    }
    const QByteArray came = socket->readAll();
    if (came.isEmpty())
        return;
    it->data += came;
    it->movedAt = m_clock.nsecsElapsed();
    const HttpServer::Limits limit = currentLimits();
    const qsizetype headerEnd = it->data.indexOf("\r\n\r\n");
    if (limit.maxHeaderBytes > 0 &&
        (headerEnd < 0 ? it->data.size() : headerEnd + 4) > limit.maxHeaderBytes) {
        refuse(socket, 431, "the request head is too large");
        return;
    }
    if (headerEnd < 0)
        return;
    if (it->overLimit) {
        if (!takePlace(socket)) {
            refuse(socket, 503, "too many connections");
            return;
        }
        it = m_pending.find(socket); // making room closed another connection
        it->overLimit = false;
    }
    const QByteArray& buffer = it->data;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    HttpRequest request;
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
        // The rest arrives into one block, grown once.
        it->data.reserve(headerEnd + 4 + length);
    }
    if (buffer.size() < headerEnd + 4 + length)
        return;
    // The body is the buffer itself, not a copy of it.
    request.body = std::move(it->data);
    request.body.remove(0, headerEnd + 4);
    request.body.truncate(length);
    forget(socket);

    request.target = target;
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(
        QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
    if (question >= 0)
        request.query = decodeFields(target.mid(question + 1));
    if (request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"))
        request.form = decodeFields(request.body);
    const QByteArray contentType = request.headers.value("content-type");
    if (contentType.toLower().startsWith("multipart/form-data") &&
        !decodeParts(contentType, request.body, request)) {
        refuse(socket, 400, "bad multipart body");
        return;
    }
    answer(socket, request);
}
