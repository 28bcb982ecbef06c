#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class QThread;
class FixtureServerCore;

// One canned answer.
struct FixtureReply {
    int status = 200;
    QByteArray contentType = "application/json"; // empty: no Content-Type header
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers, sent as given
    int delayMs = 0;                              // answer later (a timer on the server thread)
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
};

// One request as the server received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;            // the request target as sent, query included
    QString path;                 // percent-decoded, without the query
    QMap<QString, QString> query; // fields percent-decoded (%XX only; '+' stays '+')
    QMap<QString, QString> form;  // the same, for an application/x-www-form-urlencoded body
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    // The fields of a multipart/form-data body, by name, and the content type each part gave.
    QMap<QString, QByteArray> parts;
    QMap<QString, QByteArray> partTypes;
};

// A loopback HTTP/1.1 server for tests: a QTcpServer on 127.0.0.1 (random port) running on a
// thread of its own. One request per connection, answered with Content-Length and
// "Connection: close". Every member is thread-safe and meant for the test's main thread.
//
// Routes are "METHOD path" (path without query). A hit takes the oldest queued reply of its
// route, else the reply set with setReply(), else the responder's answer, else a default: "GET
// /gate.php" with version=3 answers {"stateCode":0,"url":apiUrl()} (400 for another version);
// anything else a 404 with a JSON body.
class FixtureServer {
public:
    // Answers a request from its content, or gives nothing to fall through to the defaults. It
    // runs on the server thread with the server's state locked, so it must not call back into
    // the server.
    using Responder = std::function<std::optional<FixtureReply>(const RecordedRequest&)>;

    // What a server that others reach (the sandbox) holds against a hostile or broken client;
    // 0 leaves a limit out, and a test fixture keeps none. A request whose head passes
    // maxHeaderBytes is answered 431, one announcing a body over maxBodyBytes 413, both without
    // reading the rest; one whose head is not whole headDeadlineMs after the connection opened
    // 408; one whose body would take the bodies being read at once past maxPendingBodyBytes
    // 503. A connection that sends nothing for idleTimeoutMs while its request is read is
    // closed. With maxConnections open, a newcomer takes the place of the connection whose
    // request has been read the longest without being whole, so slow or silent clients cannot
    // shut others out; only when every open connection has its whole request in is the newcomer
    // answered 503. An upload that would take the stored objects past maxStoredBytes is
    // answered 507.
    struct Limits {
        qint64 maxHeaderBytes = 0;
        qint64 maxBodyBytes = 0;
        int headDeadlineMs = 0;
        qint64 maxPendingBodyBytes = 0;
        int idleTimeoutMs = 0;
        int maxConnections = 0;
        qint64 maxStoredBytes = 0;
        // Whether requests() keeps every request, bodies included.
        bool keepsLog = true;
    };

    FixtureServer();
    ~FixtureServer();
    FixtureServer(const FixtureServer&) = delete;
    FixtureServer& operator=(const FixtureServer&) = delete;

    quint16 port() const { return m_port; }
    QString baseUrl() const; // "http://127.0.0.1:<port>/"
    QString apiUrl() const;  // baseUrl() + "api/": what the gateway answers as "url"

    void setReply(const QByteArray& method, const QString& path, FixtureReply reply);
    void queueReplies(const QByteArray& method, const QString& path, QList<FixtureReply> replies);
    void setResponder(Responder responder);
    // Applies to connections accepted from now on.
    void setLimits(const Limits& limits);

    // A loopback port nobody listens on, for "cannot connect" cases; 0 when none could be had.
    static quint16 unusedPort();

    static FixtureReply json(const QByteArray& body, int status = 200);
    // {"stateCode":N,"errorMsg":...,"data":...}; errorMsg and data are left out when absent.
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

    // Held replies whose client is still connected.
    int heldCount() const;
    // Sends the oldest held replies.
    void releaseHeld(int count = 1);
    void releaseAll();
    // Forgets routes, the responder, queued replies and the log (held replies stay held).
    void reset();

    // A recording object store on "POST <path>", used when the route has no reply of its own:
    // a multipart form whose "token" is not the given one answers 401; otherwise the "file"
    // part's bytes are kept under the "key" part and the answer is {"key":...,"hash":...}.
    void enableUploadRoute(const QString& path, const QString& token);
    // Stored objects by key; reset() keeps them.
    QMap<QString, QByteArray> uploadedObjects() const;
    // Serves the stored objects as the store's public bucket does: "GET <prefix><key>" answers
    // the bytes with the content type their upload gave, an unknown key a 404.
    void serveUploadedObjects(const QString& prefix);

    // The map service's weather query on "GET <path>", used when the route has no reply of its
    // own: a request whose "ak" is not the given key gets the service's refusal (no results),
    // any other weatherReply() of the given texts. Replies queued or set on the path come first,
    // which is how a test scripts a delayed, held or failed answer.
    void enableWeatherRoute(const QString& path, const QString& accessKey, const QString& weather,
                            const QString& temperature);
    // What the map service answers: results[0].weather_data[0] holds "weather" and
    // "temperature", beside the service's other fields.
    static FixtureReply weatherReply(const QString& weather, const QString& temperature);

private:
    QThread* m_thread = nullptr;
    FixtureServerCore* m_core = nullptr;
    quint16 m_port = 0;
};
