#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FixtureServerCore;

// One canned answer, with the faults a test can ask of it.
struct FixtureReply : HttpReply {
    int delayMs = 0;               // answer later (a timer on the server thread)
    bool hold = false;             // keep the answer until releaseHeld()/releaseAll()
    bool closeMidBody = false;     // announce the full Content-Length, send half the body, close
    bool closeBeforeReply = false; // read the request, then close without a byte of reply
    // On the upload route: store the upload and answer as the store does (naming its key),
    // with this reply's timing (hold, delayMs); status and body are ignored.
    bool stored = false;
    int dripMs = 0; // headers at once with the full Content-Length, then one body byte per dripMs
    // A body of this many filler bytes without Content-Length, written only as fast as the
    // client takes it (bytesStreamed() counts what it took); `body` is ignored.
    qint64 streamBytes = 0;
    bool chunked = false; // the streamed body goes in chunks (Transfer-Encoding: chunked)
    // Header lines without end after the status line, or, after a chunked body of a few bytes,
    // trailer lines without end; written as streamBytes are (the rest of the reply is ignored).
    bool endlessHead = false;
    bool endlessTrailers = false;
    // Written as it is in place of the reply (status, headers and body), then the connection
    // closed: a reply no well-behaved server sends.
    QByteArray raw;
};

// One request as the server received it.
using RecordedRequest = HttpRequest;

// The loopback HTTP server (HttpServer) with what tests ask of it: canned replies per route, the
// faults of FixtureReply, held replies and the map service's weather. Every member is
// thread-safe and meant for the test's main thread.
//
// Routes are "METHOD path" (path without query). A hit takes the oldest queued reply of its
// route, else the reply set with setReply(), else the object store's or the weather route's
// answer, else the responder's, else HttpServer's default: "GET /gate.php" with version=3
// answers {"stateCode":0,"url":apiUrl()} (an error envelope for another version); anything
// else a 404 with a JSON body.
class FixtureServer {
public:
    // What the server speaks: plain HTTP, or TLS with a certificate for 127.0.0.1 from the tests'
    // authority (TestCertificates::Authority), one for another name from it, or one signed by
    // itself.
    enum class Tls { None, Trusted, WrongName, SelfSigned };

    // Answers a request from its content, or gives nothing to fall through to the defaults. It
    // runs on the server thread with the server's state locked, so it must not call back into
    // the server.
    using Responder = std::function<std::optional<FixtureReply>(const RecordedRequest&)>;

    // What a server that others reach holds against a hostile or broken client (see
    // HttpServer::Limits); a test fixture keeps none unless the test sets them.
    using Limits = HttpServer::Limits;

    explicit FixtureServer(Tls tls = Tls::None);
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    quint16 port() const { return m_server->port(); }
    QString baseUrl() const; // "http://127.0.0.1:<port>/", or https
    QString apiUrl() const;  // what the gateway answers as "url": baseUrl() + "api/"

    void setReply(const QByteArray& method, const QString& path, FixtureReply reply);
    void queueReplies(const QByteArray& method, const QString& path, QList<FixtureReply> replies);
    void setResponder(Responder responder);
    // Applies to connections accepted from now on.
    void setLimits(const Limits& limits);

    // A loopback port nobody listens on, for "cannot connect" cases; 0 when none could be had.
    static quint16 unusedPort();

    static FixtureReply json(const QByteArray& body, int status = 200);
    // A picture's body: the image as PNG, or an image of one colour.
    static QByteArray png(const QImage& image);
    static QByteArray png(QSize size, const QColor& colour);
    // The gateway's envelope (HttpReply::envelope).
    static FixtureReply envelope(int stateCode,
                                 const QJsonValue& data = QJsonValue(QJsonValue::Undefined),
                                 const std::optional<QString>& errorMsg = std::nullopt);

    // Every request so far, in arrival order.
    QList<RecordedRequest> requests() const;
    // Those of them to this path, whatever the method.
    QList<RecordedRequest> requestsTo(const QString& path) const;
    int hits(const QByteArray& method, const QString& path) const;
    // Spins the caller's event loop until the route has been hit `count` times in all, then runs
    // what the caller's thread had queued by then. The limit only ends a failing test.
    bool waitForHits(const QByteArray& method, const QString& path, int count,
                     int timeoutMs = 30000);

    // Bytes of streamed bodies (FixtureReply::streamBytes) that the connection took so far.
    qint64 bytesStreamed() const;
    // Connections still streaming such a body: the client has not closed them yet.
    int openStreams() const;
    // Connections whose request was read and that are still open.
    int openConnections() const;

    // Held replies whose client is still connected.
    int heldCount() const;
    // Sends the oldest held replies.
    void releaseHeld(int count = 1);
    void releaseAll();
    // Forgets routes, the responder, queued replies and the log (held replies stay held).
    void reset();

    // The object store of HttpServer, used when the route has no reply of its own.
    void enableUploadRoute(const QString& path, const QString& token);
    // Stored objects by key; reset() keeps them.
    QMap<QString, QByteArray> uploadedObjects() const;
    void serveUploadedObjects(const QString& prefix);

    // The map service's weather query on "GET <path>", used when the route has no reply of its
    // own: a request whose "ak" is not the given key gets the service's refusal (no results),
    // any other weatherReply() of the given texts. Replies queued or set on the path come first,
    // which is how a test scripts a delayed, held or failed answer.
    void enableWeatherRoute(const QString& path, const QString& accessKey, const QString& weather,
                            const QString& temperature);
    // What the map service answers (HttpReply::weather).
    static FixtureReply weatherReply(const QString& weather, const QString& temperature);

private:
    Tls m_tls = Tls::None;
    std::unique_ptr<HttpServer> m_server;
    FixtureServerCore* m_core = nullptr; // the server's core
};
