#pragma once

#include "HttpMessage.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QThread;
class HttpServerCore;

// A loopback HTTP/1.1 server: a QTcpServer on 127.0.0.1 (a free port) running on a thread of its
// own. One request per connection, answered with Content-Length and "Connection: close". Every
// member is thread-safe and meant for the owner's thread.
//
// A request is answered by the object store when it is one of its routes, else by the
// responder, else by the gateway's default: "GET /gate.php" with version=3 answers
// {"stateCode":0,"url":apiUrl()} (an error envelope for another version); anything else a 404
// with a JSON body. A core of its own (HttpServerCore's subclass) answers otherwise. A
// multipart/form-data body is split into HttpRequest::parts at its delimiter lines alone (RFC
// 2046), so a file that holds the boundary's text is kept whole; one without its boundary, a
// part's head or its close delimiter is answered 400, before the store or the responder sees it.
class HttpServer {
public:
    // Answers a request from its content, or gives nothing to fall through to the default. It
    // runs on the server thread with the server's state locked, so it must not call back into
    // the server.
    using Responder = std::function<std::optional<HttpReply>(const HttpRequest&)>;

    // What a server that others reach holds against a hostile or broken client; 0 leaves a
    // limit out. A request whose head passes maxHeaderBytes is answered 431, one announcing a
    // body over maxBodyBytes 413, both without reading the rest; one whose head is not whole
    // headDeadlineMs after the connection opened 408; one whose body would take the bodies being
    // read at once past maxPendingBodyBytes 503. A connection that sends nothing for
    // idleTimeoutMs while its request is read is closed. An upload that would take the stored
    // objects past maxStoredBytes is answered 507; of those, the newest are kept in memory up to
    // maxStoredMemoryBytes and the rest on disk (see ObjectStore).
    //
    // With maxConnections open, a newcomer is accepted all the same, outside the count, and waits
    // until its request's head is in, so that a connection that sends nothing takes no one's
    // place; the newcomers waiting are bounded by maxConnections too, the one that came first
    // closed to make room for the next. Once its head is in, a newcomer takes a place freed
    // meanwhile, or else closes one connection, the first that this order gives:
    //  1. one whose reply is written whole and that is read until its client closes, the one
    //     that began to first;
    //  2. one that has sent nothing since it opened, the one open longest;
    //  3. of the requests still being read and the replies being written, the one that has
    //     moved no byte the longest: a request by the last byte that came of it, a reply by the
    //     last byte its client took.
    // Neither a connection whose request is whole and whose answer has not begun (it waits on
    // the server, not on its client) nor another newcomer still waiting is ever closed for one.
    // Where none may go, the newcomer is answered 503. So clients that send or read nothing,
    // however many, cannot shut others out, nor take the place of a request whose bytes are
    // still arriving. Other places point here rather than repeat the rule.
    //
    // A reply is written a slice at a time as the client takes it, its body shared with
    // whatever holds it (a stored object is never copied per client). A reply whose client
    // takes nothing for replyStallMs, or that is not taken whole replyDeadlineMs after it
    // began, is cut off and its connection closed. What replies hold for their clients
    // together (see Traffic) stays within maxQueuedReplyBytes: a reply that would pass it is
    // answered 503 in its place.
    //
    // Once a reply is written whole, a plain connection shuts its sending side and reads on,
    // dropping what comes, until its client closes (30 s at most, 5 s without a byte): the rest
    // of a request refused before it was read then never meets a closed socket, whose reset
    // could take the reply from the client. A TLS connection closes as its reply is written.
    struct Limits {
        qint64 maxHeaderBytes = 0;
        qint64 maxBodyBytes = 0;
        int headDeadlineMs = 0;
        qint64 maxPendingBodyBytes = 0;
        int idleTimeoutMs = 0;
        int maxConnections = 0;
        qint64 maxStoredBytes = 0;
        qint64 maxStoredMemoryBytes = 0;
        int replyStallMs = 0;
        int replyDeadlineMs = 0;
        qint64 maxQueuedReplyBytes = 0;
        // Whether requests() keeps every request, bodies included.
        bool keepsLog = true;
    };

    // The replies being written and what they hold for their clients: their bodies, one that
    // several replies share counted once, and the bytes handed to sockets that the system has
    // not taken yet.
    struct Traffic {
        int replies = 0;
        qint64 queuedBytes = 0;
        qint64 peakQueuedBytes = 0; // the most queuedBytes has been
    };

    // What the object store holds: its objects, the bytes they take in memory (every object's
    // key and entry with them) and on disk.
    struct Storage {
        int objects = 0;
        qint64 memoryBytes = 0;
        qint64 diskBytes = 0;
    };

    HttpServer();
    // Runs the given core, a subclass that answers in its own way, in place of the plain one.
    explicit HttpServer(std::unique_ptr<HttpServerCore> core);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    quint16 port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:<port>/"
    QString apiUrl() const;  // baseUrl() + "api/": what the gateway answers as "url"

    // Applies to connections accepted from now on.
    void setLimits(const Limits& limits);
    void setResponder(Responder responder);

    // A recording object store on "POST <path>": a multipart form whose "token" is not the
    // given one answers 401; otherwise the "file" part's bytes are kept under the "key" part and
    // the answer is {"key":...,"hash":...}.
    void enableUploadRoute(const QString& path, const QString& token);
    // Stored objects by key, those kept on disk read back.
    QMap<QString, QByteArray> uploadedObjects() const;
    // Serves the stored objects as the store's public bucket does: "GET <prefix><key>" answers
    // the bytes with the content type their upload gave, an unknown key a 404.
    void serveUploadedObjects(const QString& prefix);

    Traffic traffic() const;
    Storage storage() const;

    // Every request so far, in arrival order, while the limits keep the log.
    QList<HttpRequest> requests() const;

    // The core on the server thread, for a subclass's owner.
    HttpServerCore& core() const { return *m_core; }

private:
    QThread* m_thread = nullptr;
    std::unique_ptr<HttpServerCore> m_core;
    quint16 m_port = 0;
};
