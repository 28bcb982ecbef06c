/*
 * Runs a loopback HTTP proxy whose sockets live on a worker thread owned by FixtureProxy.
 * FixtureProxyCore buffers each client up to the end of its request head, logs the request line,
 * then opens an upstream socket and pipes bytes both ways until either side closes. The
 * constructor and destructor reach the core through blocking queued calls, so listening has begun
 * before construction returns and has stopped before the thread ends. requests() reads the log
 * under the core's mutex from the test's thread.
 */
#include "FixtureProxy.h"

#include <QHostAddress>
#include <QMutex>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

// The proxy's sockets, on its thread.
class FixtureProxyCore : public QObject {
public:
    mutable QMutex mutex;
    // Written on the proxy's thread and read by requests() on the test's, hence the mutex.
    QList<QByteArray> log; // under the mutex

    // Port 0 lets the system pick a free port, which is returned to build the address.
    quint16 listen() {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            qFatal("FixtureProxy: cannot listen: %s", qPrintable(m_server->errorString()));
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* client = m_server->nextPendingConnection())
                accept(client);
        });
        return m_server->serverPort();
    }

    void stop() {
        delete m_server;
        m_server = nullptr;
    }

private:
    void accept(QTcpSocket* client) {
        auto buffer = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QTcpSocket::readyRead, client, [this, client, buffer] {
            // Once the head is handled, this reader stands aside and the pipe set up by open reads
            // what follows.
            if (client->property("piped").toBool())
                return;
            *buffer += client->readAll();
            const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            client->setProperty("piped", true);
            open(client, *buffer, headEnd);
        });
    }

    // Reaches the request's target and pipes the two connections into each other.
    void open(QTcpSocket* client, const QByteArray& request, qsizetype headEnd) {
        const qsizetype lineEnd = request.indexOf("\r\n");
        const QByteArray line = request.left(lineEnd);
        {
            QMutexLocker lock(&mutex);
            log.append(line);
        }
        const QList<QByteArray> parts = line.split(' ');
        const bool tunnel = parts.value(0) == "CONNECT";
        QString host;
        quint16 port = 0;
        QByteArray forwarded;
        if (tunnel) {
            const QByteArray authority = parts.value(1);
            const qsizetype colon = authority.lastIndexOf(':');
            host = QString::fromLatin1(authority.left(colon));
            port = quint16(authority.mid(colon + 1).toUInt());
            forwarded = request.mid(headEnd + 4);
        } else {
            const QUrl target = QUrl::fromEncoded(parts.value(1));
            host = target.host();
            port = quint16(target.port(80));
            const QByteArray path =
                target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
            forwarded = parts.value(0) + ' ' + (path.isEmpty() ? "/" : path) + ' ' +
                        parts.value(2) + request.mid(lineEnd);
        }
        // QHostAddress parses addresses, not names, so localhost is mapped here; any other name,
        // or any address that is not loopback, is answered 403.
        const QHostAddress address(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1")
                                                                      : host);
        if (!address.isLoopback()) {
            client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        auto* upstream = new QTcpSocket(client);
        connect(upstream, &QTcpSocket::connected, client, [client, upstream, tunnel, forwarded] {
            if (tunnel)
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
            if (!forwarded.isEmpty())
                upstream->write(forwarded);
            connect(client, &QTcpSocket::readyRead, upstream,
                    [client, upstream] { upstream->write(client->readAll()); });
            // Bytes that came in while the upstream was still connecting have no readyRead left to
            // announce them, so they are sent on now.
            if (client->bytesAvailable() > 0)
                upstream->write(client->readAll());
        });
        connect(upstream, &QTcpSocket::readyRead, client,
                [client, upstream] { client->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client,
                [client] { client->disconnectFromHost(); });
        connect(upstream, &QTcpSocket::errorOccurred, client,
                [client] { client->disconnectFromHost(); });
        connect(client, &QTcpSocket::disconnected, upstream,
                [upstream] { upstream->disconnectFromHost(); });
        upstream->connectToHost(address, port);
    }

    QTcpServer* m_server = nullptr;
};

FixtureProxy::FixtureProxy()
    : m_thread(new QThread)
    , m_core(std::make_unique<FixtureProxyCore>()) {
    m_thread->setObjectName(QStringLiteral("FixtureProxy"));
    m_core->moveToThread(m_thread);
    m_thread->start();
    QMetaObject::invokeMethod(
        m_core.get(), [this] { m_port = m_core->listen(); }, Qt::BlockingQueuedConnection);
}

// The server is stopped on its own thread before that thread ends; the core is destroyed only
// after the thread has finished.
FixtureProxy::~FixtureProxy() {
    QMetaObject::invokeMethod(
        m_core.get(), [this] { m_core->stop(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    m_core.reset();
    delete m_thread;
}

QString FixtureProxy::address() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QList<QByteArray> FixtureProxy::requests() const {
    QMutexLocker lock(&m_core->mutex);
    return m_core->log;
}
