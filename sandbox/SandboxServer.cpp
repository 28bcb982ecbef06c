/*
 * Runs the sandbox. start builds the demo school and the routes into a shared State, applies the
 * options to an HttpServer's limits, enables its upload and bucket routes, and hands it a
 * responder that answers from the State. The responder holds only a weak pointer, so once the
 * State is gone it declines requests with nullopt. Answers, inspect and answers() all take the
 * State's mutex, so the school and the answer log are used by one of them at a time. The
 * destructor drops the HttpServer before m_state, which releases the State.
 */
#include "SandboxServer.h"

#include "DemoPictures.h"
#include "DemoSchool.h"
#include "DemoSchoolBuilder.h"
#include "HttpServer.h"
#include "SandboxRoutes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

struct SandboxServer::State {
    State(DemoSchool built, const Options& options)
        : school(std::move(built))
        , routes(SandboxRoutes::all())
        , pictures(options.maxDrawnPictureBytes)
        , maxAnswers(options.maxAnswers) {}

    QMutex mutex;
    DemoSchool school;
    SandboxRoutes routes;
    DemoPictures pictures;
    // The log of answered endpoint requests, oldest first, trimmed to maxAnswers on each append.
    QList<Answer> answers;
    int maxAnswers = 0;
    // The server's base URL, handed to every SandboxRequest so handlers can build picture links.
    QString base;
    // Endpoints answered 1003 without reaching their handler.
    QStringList failing;

    std::optional<HttpReply> answer(const HttpRequest& request);
};

const QString SandboxServer::UploadToken = QStringLiteral("sandbox-upload-token");
const QString SandboxServer::UploadPath = QStringLiteral("/upload");
const QString SandboxServer::BucketPath = QStringLiteral("/bucket");
const QString SandboxServer::WeatherPath = QStringLiteral("/telematics/v3/weather");

SandboxServer::SandboxServer() = default;

SandboxServer::~SandboxServer() {
    // The server's thread answers from the state: stop it first.
    m_server.reset();
}

bool SandboxServer::start(const Options& options, QString* error) {
    // The school's dates count from options.clock as it reads at this moment; long texts are
    // applied before anything is served.
    auto state = std::make_shared<State>(DemoSchoolBuilder::build(options.clock), options);
    if (options.longTexts)
        DemoSchoolBuilder::lengthenTexts(state->school);
    // On failure nothing has been stored in m_state or m_server yet, so a failed start leaves the
    // object as it was.
    if (!state->pictures.loadArtwork(QDir(options.dataDir).filePath(QStringLiteral("pictures")),
                                     error))
        return false;
    auto server = std::make_unique<HttpServer>();
    HttpServer::Limits limits;
    limits.maxHeaderBytes = options.maxHeaderBytes;
    limits.maxBodyBytes = options.maxBodyBytes;
    limits.headDeadlineMs = options.headDeadlineMs;
    limits.maxPendingBodyBytes = options.maxPendingBodyBytes;
    limits.maxStoredBytes = options.maxStoredBytes;
    limits.maxStoredMemoryBytes = options.maxStoredMemoryBytes;
    limits.idleTimeoutMs = options.idleTimeoutMs;
    limits.maxConnections = options.maxConnections;
    limits.replyStallMs = options.replyStallMs;
    limits.replyDeadlineMs = options.replyDeadlineMs;
    limits.maxQueuedReplyBytes = options.maxQueuedReplyBytes;
    // answers() keeps what the sandbox reports, without bodies; requests() only when asked.
    limits.keepsLog = options.keepsRequests;
    server->setLimits(limits);
    state->base = server->baseUrl();
    state->failing = options.failingEndpoints;
    server->enableUploadRoute(UploadPath, UploadToken);
    server->serveUploadedObjects(BucketPath + QLatin1Char('/'));
    std::weak_ptr<State> weak = state;
    // The State is locked anew for each request; once it has been released the request gets
    // nullopt instead.
    server->setResponder([weak](const HttpRequest& request) -> std::optional<HttpReply> {
        const std::shared_ptr<State> alive = weak.lock();
        if (!alive)
            return std::nullopt;
        return alive->answer(request);
    });
    // Stored only after every step succeeded. m_state goes first so that answers() and inspect()
    // find a State once a server exists.
    m_state = std::move(state);
    m_server = std::move(server);
    return true;
}

quint16 SandboxServer::port() const {
    return m_server ? m_server->port() : 0;
}

QString SandboxServer::baseUrl() const {
    return m_server ? m_server->baseUrl() : QString();
}

QList<HttpRequest> SandboxServer::requests() const {
    return m_server ? m_server->requests() : QList<HttpRequest>();
}

HttpServer::Storage SandboxServer::storage() const {
    return m_server ? m_server->storage() : HttpServer::Storage();
}

QList<SandboxServer::Answer> SandboxServer::answers() const {
    if (!m_state)
        return {};
    QMutexLocker lock(&m_state->mutex);
    return m_state->answers;
}

QStringList SandboxServer::endpoints() const {
    return m_state ? m_state->routes.endpoints() : QStringList();
}

void SandboxServer::inspect(const std::function<void(DemoSchool&)>& look) {
    if (!m_state)
        return;
    QMutexLocker lock(&m_state->mutex);
    look(m_state->school);
}

QString SandboxServer::defaultDataDir() {
    // Found from the program's own folder, where an install keeps the pictures and the build
    // folder shows the checkout's.
    const QString besideBinary =
        QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    // SPW_BIN_TO_DATADIR is a build-defined relative path from the binary's folder; cleanPath
    // folds any ".." steps it contains.
    return QDir::cleanPath(besideBinary + QStringLiteral("/" SPW_BIN_TO_DATADIR "/sandbox"));
}

std::optional<HttpReply> SandboxServer::State::answer(const HttpRequest& request) {
    static const QString Pictures = QStringLiteral("/pictures/");
    static const QString Api = QStringLiteral("/api/");
    // One lock covers the whole request, pictures and weather included, so requests are answered
    // strictly one after another.
    QMutexLocker lock(&mutex);
    if (request.method == "GET" && request.path.startsWith(Pictures)) {
        const QByteArray png = pictures.png(request.path.mid(Pictures.size()));
        // An unknown picture name gets no reply from the sandbox (nullopt), leaving that request
        // to the HttpServer.
        if (png.isEmpty())
            return std::nullopt;
        HttpReply reply;
        reply.contentType = "image/png";
        reply.body = png;
        return reply;
    }
    if (request.method == "GET" && request.path == WeatherPath) {
        // Both "ak" and "location" must be non-empty; otherwise the reply is the fixed error
        // object in the weather service's own shape.
        if (request.query.value(QStringLiteral("ak")).isEmpty() ||
            request.query.value(QStringLiteral("location")).isEmpty())
            return HttpReply::json(R"({"error":-3,"status":"No result available"})");
        return HttpReply::weather(school.weatherToday(), school.temperatureToday());
    }
    if (!request.path.startsWith(Api))
        return std::nullopt;
    const QString endpoint = request.path.mid(Api.size());
    // The failing list is checked first, so a listed endpoint answers 1003 even if it is unknown
    // or the caller's session was ended.
    HttpReply reply = failing.contains(endpoint) ? SandboxRoutes::refuse(1003)
                                                 : routes.answer(request, endpoint, base, school);
    // stateCode is -1 when the body is not a JSON object holding an integer "stateCode".
    const int stateCode =
        QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("stateCode")).toInt(-1);
    // Entries are dropped from the front until there is room. With maxAnswers 3 and three entries
    // logged, one is removed and then one appended. With maxAnswers 0 or below, the loop stops
    // once the log is empty, so the log holds just the latest answer.
    while (!answers.isEmpty() && answers.size() >= maxAnswers)
        answers.removeFirst();
    answers.append({request.method, endpoint, stateCode});
    return reply;
}
