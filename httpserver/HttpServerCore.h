#pragma once

#include "HttpServer.h"
#include "ObjectStore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>

class QTcpServer;
class QTcpSocket;

// The part of HttpServer that lives on the server thread: it accepts connections, reads each
// request under the limits and answers it. The state below is shared with the owner's thread
// under the mutex; sockets are touched on the server thread only. A subclass answers in its own
// way by overriding answer(), from the pieces below.
class HttpServerCore : public QObject {
public:
    HttpServerCore();
    ~HttpServerCore() override;

    // Guards the members below and a subclass's own shared state.
    mutable QMutex mutex;
    HttpServer::Limits limits;
    HttpServer::Responder responder;
    QString apiUrl;
    QList<HttpRequest> log;
    QString uploadPath;
    QString uploadToken;
    QString bucketPrefix;
    ObjectStore store;
    HttpServer::Traffic traffic;

    quint16 listen();
    // Closes every connection and stops listening.
    virtual void stop();

protected:
    // The listening socket, made by listen(); a subclass may make one that speaks TLS.
    virtual QTcpServer* makeListener();
    // A whole request. The plain server answers at once: the object store, the responder, then
    // fallback().
    virtual void answer(QTcpSocket* socket, const HttpRequest& request);
    // The connection went (closed by either side, or dropped by a limit), before its deletion.
    virtual void closed(QTcpSocket* socket);

    // Under the mutex: keeps the request when the limits keep the log.
    void record(const HttpRequest& request);
    // Under the mutex: whether the request is an upload to the object store.
    bool isUpload(const HttpRequest& request) const;
    // Under the mutex: stores the upload (see HttpServer::enableUploadRoute).
    HttpReply storeUpload(const HttpRequest& request);
    // Under the mutex: the object store's answer to an upload or a read of the bucket.
    std::optional<HttpReply> objectStore(const HttpRequest& request);
    // Under the mutex: the gateway's default, or a 404.
    HttpReply fallback(const HttpRequest& request) const;

    // Writes the reply as the client takes it, under the limits, and closes the connection once
    // it is written.
    void send(QTcpSocket* socket, const HttpReply& reply);
    // The status line and headers; Content-Length only when `withLength`.
    static QByteArray head(const HttpReply& reply, bool withLength);

private:
    // A request still being read: what came so far, when the last of it came (its connection's
    // accept until a byte has), the body it announced once its head is read, and whether it came
    // past the connection limit (it waits for a place until its head is in).
    struct Pending {
        QByteArray data;
        qint64 movedAt = 0;
        qint64 bodyBytes = 0;
        bool headRead = false;
        bool overLimit = false;
    };

    // A reply being written: its body, shared with whoever else holds it, or its own file, its
    // length, how much of it the socket has been given, how much of what the socket was given it
    // still holds, and when its client last took a byte (or the reply began).
    struct Outgoing {
        QByteArray body;
        std::shared_ptr<QFile> file;
        qint64 length = 0;
        qint64 offset = 0;
        qint64 buffered = 0;
        qint64 movedAt = 0;
    };

    void accept();
    HttpServer::Limits currentLimits() const;
    void read(QTcpSocket* socket);
    void refuse(QTcpSocket* socket, int status, const QByteArray& reason);
    void forget(QTcpSocket* socket);
    bool takePlace(QTcpSocket* socket);
    bool makeRoom();
    void drop(QTcpSocket* socket);
    void dropped(QTcpSocket* socket);
    void linger(QTcpSocket* socket);
    void drain(QTcpSocket* socket);
    void start(QTcpSocket* socket, const HttpReply& reply);
    void writeMore(QTcpSocket* socket);
    void written(QTcpSocket* socket, qint64 bytes);
    void cutOff(QTcpSocket* socket);
    void finish(QTcpSocket* socket);
    // Under the mutex.
    void queue(qint64 bytes);

    QTcpServer* m_server = nullptr;
    // Connections whose request is still being read.
    QHash<QTcpSocket*, Pending> m_pending;
    qint64 m_pendingBodyBytes = 0;
    // Connections accepted and not yet closed; all but those past the limit count against it.
    QSet<QTcpSocket*> m_open;
    // Connections that came past the limit, waiting for a place, by when they were accepted.
    QHash<QTcpSocket*, qint64> m_overLimit;
    // Connections whose reply is written whole, their sending side shut, read until their client
    // closes, by when they began to.
    QHash<QTcpSocket*, qint64> m_lingering;
    QElapsedTimer m_clock;
    QHash<QTcpSocket*, Outgoing> m_replies;
    // How many replies hold each body being written, by its bytes' address.
    QHash<const char*, int> m_bodyUsers;
};
