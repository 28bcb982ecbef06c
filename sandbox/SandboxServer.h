#pragma once

#include "HttpServer.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DemoSchool;

// A loopback stand-in for the app's server, for running the app by hand and for the screen
// tour: HttpServer's gateway, and below "api/" every endpoint of the app answered from a
// living demo school (DemoSchool, built by DemoSchoolBuilder) that remembers what the app writes
// until the sandbox stops. Pictures are served under "pictures/". It also plays the outside
// services the app reaches without the gateway: the object store for photo uploads and the map
// service's weather query.
//
// Requests are answered on the server's own thread, one at a time; the demo school is only
// touched there and through inspect().
class SandboxServer {
public:
    struct Options {
        // The folder whose "pictures/*.svg" give the demo accounts' artwork.
        QString dataDir = defaultDataDir();
        // The sandbox's "now"; empty: the current time. Dates of the demo school count back
        // from the clock's time when the sandbox starts.
        std::function<QDateTime()> clock;
        // What one client may hold of the sandbox, which anyone who reaches its port can call.
        // A photo upload is a few hundred KB; a request head a few KB, sent at once.
        qint64 maxHeaderBytes = 64 * 1024;
        qint64 maxBodyBytes = 16 * 1024 * 1024;
        int headDeadlineMs = 10 * 1000;
        // The bodies being received at once, all clients together.
        qint64 maxPendingBodyBytes = 64 * 1024 * 1024;
        // Uploaded photos are kept until the sandbox stops, up to the first figure in all (past
        // it an upload is refused, 507): the newest in memory up to the second, the others in a
        // folder of the sandbox's own under the temporary folder, which goes when it stops.
        qint64 maxStoredBytes = 256 * 1024 * 1024;
        qint64 maxStoredMemoryBytes = 32 * 1024 * 1024;
        int idleTimeoutMs = 30 * 1000;
        // A reply whose client takes nothing for this long, or that is not taken whole within
        // the deadline, is cut off; what replies hold for all clients together (a stored photo
        // counted once however many read it) stays within the bound, past it 503.
        int replyStallMs = 30 * 1000;
        int replyDeadlineMs = 120 * 1000;
        qint64 maxQueuedReplyBytes = 64 * 1024 * 1024;
        // Past this, a newcomer takes another connection's place by the rule of
        // HttpServer::Limits.
        int maxConnections = 64;
        // answers() keeps the most recent ones.
        int maxAnswers = 10000;
        // Pictures drawn from their names are kept for the next request up to this; the demo
        // accounts' artwork always.
        qint64 maxDrawnPictureBytes = 32 * 1024 * 1024;
        // Keeps every request with its body for requests(): a recording for a benchmark. A
        // long-running sandbox keeps none.
        bool keepsRequests = false;
        // Endpoints (as "school/GetSchoolInfo") answered with the server's failure 1003, to
        // walk the app's failure paths by hand.
        QStringList failingEndpoints;
        // Every name and free text of the demo school made long (DemoSchoolBuilder::lengthenTexts).
        bool longTexts = false;
    };
    // One answered endpoint request.
    struct Answer {
        QByteArray method;
        QString endpoint;
        int stateCode = 0;
    };

    // The object store the sandbox plays for photo uploads: the token its upload-token endpoint
    // hands out, where uploads are posted and where the stored pictures are read back.
    static const QString UploadToken;
    static const QString UploadPath; // "/upload"
    static const QString BucketPath; // "/bucket"
    // The map service's weather query the sandbox answers (any access key will do).
    static const QString WeatherPath; // "/telematics/v3/weather"

    SandboxServer();
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Builds the demo school and starts answering; false with a reason when the data is
    // unusable.
    bool start(const Options& options, QString* error);

    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>/"

    // The endpoint requests answered so far, in arrival order: the most recent
    // Options::maxAnswers.
    QList<Answer> answers() const;
    // Every request received so far, pictures and the gateway included, in arrival order: what
    // a benchmark replays. Empty unless the options asked to keep them.
    QList<HttpRequest> requests() const;
    // What the object store holds of the uploads, in memory and on disk.
    HttpServer::Storage storage() const;
    // "METHOD path" of every endpoint the sandbox answers.
    QStringList endpoints() const;
    // Runs `look` on the demo school under the lock the answers take.
    void inspect(const std::function<void(DemoSchool&)>& look);

    // The data folder that ships with the sources.
    static QString defaultDataDir();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<HttpServer> m_server;
};
