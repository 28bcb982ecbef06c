/*
 * Sends one HTTP/1.1 request over a TCP or TLS socket of its own and hands the reply's body out as
 * a QNetworkReply whose reader pulls it with read(). send() writes the whole request once
 * connected; readSocket() then drives step(), a state machine over m_stage that reads the status
 * line and headers through headLine() and headersDone(), then a body bounded by length, by chunks
 * or by the close. Body bytes wait in m_pending up to WindowBytes; readData() drains them and
 * queues another read, which is how the reader paces the socket. Success and failure both go
 * through end(), which finishes the reply once and aborts the socket; a redirect waits for
 * redirectAllowed and calls send() again on the new URL.
 */
#include "platform/foundation/SocketReply.h"

#include "platform/foundation/TransportRules.h"

#include <QHash>
#include <QSslSocket>
#include <QTcpSocket>

namespace {
// What the socket reads ahead and what waits for the reader: together the memory a reply holds
// besides what its reader took.
constexpr qint64 WindowBytes = 64 * 1024;
// A status line, header or chunk-size line longer than this is no HTTP the app speaks.
constexpr qint64 MaxLineBytes = 8 * 1024;
// Counts the trimmed header lines of one response; an interim answer resets it.
constexpr qint64 MaxHeadBytes = 64 * 1024;

// Only these codes, and only with a Location header, are treated as redirects; any other 3xx
// reaches the reader as an ordinary reply.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
} // namespace

// The method always starts as POST. Unbuffered lets reads go through readData, so m_pending is
// where the body waits.
SocketReply::SocketReply(const QNetworkRequest& request, const QByteArray& body, QObject* parent)
    : QNetworkReply(parent)
    , m_method("POST")
    , m_body(body) {
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::PostOperation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    connect(this, &QNetworkReply::redirectAllowed, this, [this] {
        // Queued: the reader approves from inside redirected(), while this reply is mid-step.
        if (!m_redirectTo.isEmpty())
            QMetaObject::invokeMethod(this, &SocketReply::followRedirect, Qt::QueuedConnection);
    });
    // Started on the next turn, so that the caller has connected to the reply's signals.
    QMetaObject::invokeMethod(this, &SocketReply::send, Qt::QueuedConnection);
}

// The socket is dropped at once rather than closed gracefully, so no further bytes are read.
SocketReply::~SocketReply() {
    if (m_socket)
        m_socket->abort();
}

void SocketReply::send() {
    // The reply may have been aborted before the queued call ran.
    if (m_ended)
        return;
    const QUrl target = url();
    const bool secure = target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (!secure && target.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) {
        fail(ProtocolUnknownError,
             QStringLiteral("Protocol \"%1\" is unknown").arg(target.scheme()));
        return;
    }
    // A redirect replaces the socket; every handler below compares its own socket with m_socket,
    // so signals from an old one are ignored.
    delete m_socket;
    m_socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    // What the server sends beyond this waits in its own buffers until the reader takes more.
    m_socket->setReadBufferSize(WindowBytes);
    // Parse state is reset for each attempt; m_redirects and m_pending carry over.
    m_stage = Stage::Status;
    m_headers.clear();
    m_headBytes = 0;
    m_left = -1;
    m_peerClosed = false;

    // The path keeps its query; an empty one becomes "/".
    QByteArray path =
        target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (path.isEmpty())
        path = "/";
    QByteArray host = target.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal goes in brackets so its colons are not read as a port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = secure ? 443 : 80;
    const int port = target.port(defaultPort);
    if (port != defaultPort)
        host += ':' + QByteArray::number(port);

    QByteArray head = m_method + ' ' + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    const QNetworkRequest sent = request();
    for (const QByteArray& name : sent.rawHeaderList()) {
        const QByteArray lower = name.toLower();
        // These are written by the reply itself, so the caller's values are dropped.
        if (lower == "host" || lower == "connection" || lower == "content-length")
            continue;
        // A POST turned into a GET by a redirect sends no body, so its content type goes too.
        if (m_method == "GET" && lower == "content-type")
            continue;
        head += name + ": " + sent.rawHeader(name) + "\r\n";
    }
    if (!sent.hasRawHeader("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    if (m_method != "GET")
        head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    // One request per connection, so a body with no length ends when the server closes.
    head += "Connection: close\r\n\r\n";
    const QByteArray message = m_method == "GET" ? head : head + m_body;
    m_requestBytes = message.size() - head.size();
    // m_sent starts at minus the head size so bytesWritten counts the head first: with a 200-byte
    // head and a 1000-byte body, 500 bytes written gives progress 300 of 1000. A GET has
    // m_requestBytes 0 and reports no upload progress.
    m_sent = -head.size();

    QTcpSocket* socket = m_socket;
    const auto write = [this, socket, message] {
        if (socket == m_socket)
            socket->write(message);
    };
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket](qint64 written) {
        if (socket != m_socket || m_requestBytes == 0)
            return;
        m_sent += written;
        if (m_sent > 0)
            Q_EMIT uploadProgress(qMin(m_sent, m_requestBytes), m_requestBytes);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        if (socket == m_socket)
            readSocket();
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        if (socket != m_socket)
            return;
        m_peerClosed = true;
        readSocket();
    });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
        if (socket == m_socket)
            socketFailed();
    });
    // Over TLS the request is written only after the handshake, not on connect.
    if (secure) {
        auto* tls = static_cast<QSslSocket*>(socket);
        connect(tls, &QSslSocket::encrypted, this, write);
        tls->connectToHostEncrypted(target.host(), quint16(port));
    } else {
        connect(socket, &QTcpSocket::connected, this, write);
        socket->connectToHost(target.host(), quint16(port));
    }
}

// Maps socket errors to reply errors; a close by the server is treated like a disconnect rather
// than a failure.
void SocketReply::socketFailed() {
    switch (m_socket->error()) {
    case QAbstractSocket::RemoteHostClosedError:
        m_peerClosed = true;
        readSocket(); // what came before the close is still to be read
        return;
    case QAbstractSocket::ConnectionRefusedError:
        fail(ConnectionRefusedError, m_socket->errorString());
        return;
    case QAbstractSocket::HostNotFoundError:
        fail(HostNotFoundError, m_socket->errorString());
        return;
    case QAbstractSocket::SocketTimeoutError:
        fail(TimeoutError, m_socket->errorString());
        return;
    case QAbstractSocket::SslHandshakeFailedError:
        fail(SslHandshakeFailedError, m_socket->errorString());
        return;
    case QAbstractSocket::NetworkError:
        fail(TemporaryNetworkFailureError, m_socket->errorString());
        return;
    default:
        fail(UnknownNetworkError, m_socket->errorString());
        return;
    }
}

void SocketReply::readSocket() {
    if (m_ended || !m_socket)
        return;
    const qsizetype before = m_pending.size();
    // Steps until one needs more bytes, ends the reply or finds the window full.
    while (!m_ended && step()) {
    }
    if (m_ended)
        return;
    // readyRead is emitted only when new body bytes arrived, not for header lines.
    if (m_pending.size() > before)
        Q_EMIT readyRead();
    if (m_ended || !m_peerClosed || m_socket->bytesAvailable() > 0)
        return;
    // The server closed and every byte it sent has been read.
    if (m_stage == Stage::Body && m_left < 0)
        succeed();
    else
        fail(RemoteHostClosedError, QStringLiteral("Connection closed"));
}

bool SocketReply::step() {
    switch (m_stage) {
    case Stage::Body:
    case Stage::ChunkData: {
        // In Body, m_left reaching 0 means the announced length is all read; in ChunkData it means
        // the chunk's trailing line comes next.
        if (m_left == 0) {
            if (m_stage == Stage::ChunkData) {
                m_stage = Stage::ChunkEnd;
                return true;
            }
            succeed();
            return false;
        }
        // With 60 KiB waiting for the reader, at most 4 KiB more is read.
        const qint64 room = WindowBytes - m_pending.size();
        if (room <= 0)
            return false; // the reader takes some first
        // Never past m_left, so the next chunk-size line stays in the socket.
        const QByteArray bytes = m_socket->read(m_left < 0 ? room : qMin(room, m_left));
        if (bytes.isEmpty())
            return false;
        m_pending += bytes;
        if (m_left > 0)
            m_left -= bytes.size();
        return true;
    }
    default:
        break;
    }
    // Status, header and chunk lines are read only whole; a partial line longer than the limit
    // fails rather than waiting.
    if (!m_socket->canReadLine()) {
        if (m_socket->bytesAvailable() > MaxLineBytes)
            fail(ProtocolFailure, QStringLiteral("Line too long"));
        return false;
    }
    const QByteArray line = m_socket->readLine(MaxLineBytes + 1);
    if (!line.endsWith('\n')) {
        fail(ProtocolFailure, QStringLiteral("Line too long"));
        return false;
    }
    // Trimming removes the CR LF and surrounding spaces.
    return headLine(line.trimmed());
}

bool SocketReply::headLine(const QByteArray& line) {
    switch (m_stage) {
    case Stage::Status: {
        // "HTTP/1.1 404 Not Found" gives status 404 and reason "Not Found", taken after the second
        // space.
        const QList<QByteArray> parts = line.split(' ');
        bool ok = false;
        m_status = parts.value(1).toInt(&ok);
        if (!line.startsWith("HTTP/1.") || !ok || m_status < 100 || m_status > 999) {
            fail(ProtocolFailure, QStringLiteral("Invalid status line"));
            return false;
        }
        m_reason = line.mid(line.indexOf(' ', line.indexOf(' ') + 1) + 1);
        // For "HTTP/1.1 200" there is no second space, indexOf gives -1 and mid(0) would be the
        // whole line, so the reason is cleared.
        if (parts.size() < 3)
            m_reason.clear();
        m_headers.clear();
        m_stage = Stage::Headers;
        return true;
    }
    case Stage::Headers:
        m_headBytes += line.size();
        if (m_headBytes > MaxHeadBytes) {
            fail(ProtocolFailure, QStringLiteral("Header too large"));
            return false;
        }
        if (line.isEmpty())
            return headersDone();
        // Lines without a colon, or starting with one, are skipped.
        if (const qsizetype colon = line.indexOf(':'); colon > 0)
            m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        return true;
    case Stage::ChunkSize: {
        bool ok = false;
        const qsizetype semicolon = line.indexOf(';');
        // The size is hex and anything after a semicolon is dropped: "1a;x=y" gives 26.
        const qint64 size =
            (semicolon < 0 ? line : line.left(semicolon)).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            fail(ProtocolFailure, QStringLiteral("Invalid chunk size"));
            return false;
        }
        // A zero-size chunk ends the data; trailers follow.
        m_stage = size == 0 ? Stage::Trailers : Stage::ChunkData;
        m_left = size;
        return true;
    }
    case Stage::ChunkEnd:
        // Chunk data must be followed by an empty line.
        if (!line.isEmpty()) {
            fail(ProtocolFailure, QStringLiteral("Invalid chunk"));
            return false;
        }
        m_stage = Stage::ChunkSize;
        return true;
    case Stage::Trailers:
        // Trailers are skipped; the blank line after them sets Body with m_left 0, so the next
        // step succeeds.
        if (line.isEmpty()) {
            m_stage = Stage::Body;
            m_left = 0;
        }
        return true;
    default:
        return false;
    }
}

bool SocketReply::headersDone() {
    if (m_status < 200) { // an interim answer: the real one follows
        m_stage = Stage::Status;
        m_headBytes = 0;
        return true;
    }
    QByteArray location;
    bool chunked = false;
    qint64 length = -1;
    // Headers repeated under any case are joined with ", " in first-seen order: two Set-Cookie
    // lines a and b give "a, b". For Location and Content-Length the last one wins.
    QHash<QByteArray, QByteArray> joined;
    QList<QByteArray> order;
    for (const auto& [name, value] : std::as_const(m_headers)) {
        const QByteArray lower = name.toLower();
        if (lower == "location")
            location = value;
        else if (lower == "transfer-encoding")
            chunked = value.toLower().contains("chunked");
        else if (lower == "content-length")
            length = value.toLongLong();
        if (!joined.contains(lower))
            order.append(name);
        QByteArray& all = joined[lower];
        all = all.isEmpty() ? value : all + ", " + value;
    }
    for (const QByteArray& name : std::as_const(order))
        setRawHeader(name, joined.value(name.toLower()));
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_reason);

    if (isRedirect(m_status) && !location.isEmpty()) {
        // m_redirects is not reset by send(), so it counts every hop of this reply.
        if (++m_redirects > TransportRules::MaximumRedirects) {
            fail(TooManyRedirectsError, QStringLiteral("Too many redirects"));
            return false;
        }
        m_redirectTo = url().resolved(QUrl::fromEncoded(location));
        // The old socket's signals are dropped and false stops the step loop, so nothing more of
        // this response is read.
        m_socket->disconnect(this);
        Q_EMIT redirected(m_redirectTo); // the reader allows the hop, or aborts
        return false;
    }
    // The reader may abort from this signal, hence the check after it.
    Q_EMIT metaDataChanged();
    if (m_ended)
        return false;
    // These answers have no body.
    if (m_method == "HEAD" || m_status == 204 || m_status == 304) {
        succeed();
        return false;
    }
    if (chunked) {
        m_stage = Stage::ChunkSize;
    } else {
        m_stage = Stage::Body;
        // Without a Content-Length, length stays -1 and the body runs until the close.
        m_left = length;
    }
    return true;
}

void SocketReply::followRedirect() {
    if (m_ended || m_redirectTo.isEmpty())
        return;
    // 303 always becomes a GET; 301 and 302 only for a POST; 307 and 308 keep method and body.
    if (m_status == 303 || ((m_status == 301 || m_status == 302) && m_method == "POST")) {
        m_method = "GET";
        m_body.clear();
        setOperation(QNetworkAccessManager::GetOperation);
    }
    setUrl(m_redirectTo);
    m_redirectTo.clear();
    send();
}

qint64 SocketReply::bytesAvailable() const {
    return m_pending.size() + QNetworkReply::bytesAvailable();
}

qint64 SocketReply::readData(char* data, qint64 maxSize) {
    const qint64 n = qMin(maxSize, qint64(m_pending.size()));
    // An empty buffer reads as end of data only once the reply ended, otherwise as nothing yet.
    if (n <= 0)
        return m_ended ? -1 : 0;
    memcpy(data, m_pending.constData(), size_t(n));
    m_pending.remove(0, n);
    // Taking bytes frees window room, so the socket is read again on the next turn.
    readLater(); // room for more
    return n;
}

void SocketReply::readLater() {
    // Coalesces: many reads before the queued call runs still cause one readSocket.
    if (m_readQueued || m_ended)
        return;
    m_readQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_readQueued = false;
            readSocket();
        },
        Qt::QueuedConnection);
}

void SocketReply::succeed() {
    end();
}

void SocketReply::fail(NetworkError code, const QString& text) {
    // Only the first outcome counts; errorOccurred is emitted before finished.
    if (m_ended)
        return;
    setError(code, text);
    Q_EMIT errorOccurred(code);
    end();
}

void SocketReply::end() {
    if (m_ended)
        return;
    m_ended = true;
    if (m_socket) {
        m_socket->disconnect(this);
        // Disconnecting first keeps the abort's own signals from reaching this reply.
        m_socket->abort(); // the connection goes now, whatever the server still sends
    }
    setFinished(true);
    Q_EMIT finished();
}

void SocketReply::abort() {
    // Does nothing once the reply has ended.
    fail(OperationCanceledError, QStringLiteral("Operation canceled"));
}
