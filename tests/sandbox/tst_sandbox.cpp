/*
 * Exercises the sandbox server from the outside as the app and raw clients would. Each test slot
 * gets its own SandboxServer, started by init with a clock pinned to demoNow. Slots then talk to
 * it through the app's own handlers (login, user refresh), through the Api wrapper, which encodes
 * fields, adds the caller's uid and unwraps the stateCode/data envelope, or through plain sockets
 * when HTTP limits are under test. Read slots check that the demo school is consistent and maps
 * onto the app's models. Write slots make one change and read it back through another endpoint.
 * The last slots run the sandbox as a separate process to check its upload folders on disk, and
 * probe its caps on heads, bodies, connections and storage.
 */
#include "DemoPictures.h"
#include "DemoSchool.h"
#include "DemoSchoolBuilder.h"
#include "HttpMessage.h"
#include "SandboxRoutes.h"
#include "SandboxServer.h"
#include "models/SPWClassInfo.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWLiveRecord.h"
#include "models/SPWReview.h"
#include "models/SPWSchoolInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWLoginHandler.h"
#include "models/handlers/SPWUpdateUserInfoHandler.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/services/ObjectStoreUploader.h"
#include "platform/services/WeatherQuery.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
// Every demo account's password. Direct API calls (user/login, user/reg) send md5(DemoPassword),
// while login() hands it unhashed to SPWLoginHandler.
const QString DemoPassword = QStringLiteral("sprout2026");
// uid strings of the three demo accounts. endedSessionIsRefusedUntilTheNextLogin ties Parent to
// mobile 13800000003, and demoAccountLandsWithItsIdentity shows the numbers ending 1, 2 and 3
// landing as director, teacher and parent.
const QString Director = QStringLiteral("1001");
const QString Teacher = QStringLiteral("1002");
const QString Parent = QStringLiteral("1003");
// The child and class that most read and write slots use. The demo data is expected to give child
// 301 more than twenty growth posts and class 11 children with birthdays ahead.
const QString DemoChild = QStringLiteral("301");
const QString DemoClass = QStringLiteral("11");

// A Monday morning, so this week has one school day so far and last week five.
QDateTime demoNow() {
    // The single source of "now" for the server, through startSandbox setting options.clock, and
    // for every date the tests compute. A window such as now - 3 * 86400 therefore lands on the
    // same day for both sides.
    return TestEnvironment::pinnedNow();
}

// One HTTP exchange as fetch saw it. status stays 0 when no HTTP reply arrived, for example after
// the 5 s abort.
struct Fetched {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Builds an application/x-www-form-urlencoded string. QVariantMap iterates in key order, so
// {"uid": "1003", "childId": "301"} gives "childId=301&uid=1003". Each value goes through
// QVariant::toString, so the integer 20 becomes "20", and both key and value are percent-encoded,
// so "&" and "+" in a value survive the trip.
QByteArray encode(const QVariantMap& fields) {
    QByteArrayList pairs;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        pairs.append(QUrl::toPercentEncoding(it.key()) + '=' +
                     QUrl::toPercentEncoding(it.value().toString()));
    return pairs.join('&');
}

// Blocking request helper. It makes a fresh network manager, sends the form as the body only for
// "POST" (any other method is sent as GET), and spins the event loop with qWaitFor for up to 5 s
// until the reply finishes.
Fetched fetch(const QByteArray& method, const QString& address, const QByteArray& form = {}) {
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(address)};
    QNetworkReply* reply = nullptr;
    if (method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        reply = network.post(request, form);
    } else {
        reply = network.get(request);
    }
    Fetched fetched;
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        reply->abort(); // leaves status 0, which fails the caller's comparison
    // Status, type and body are read after the wait whether or not the reply finished. An aborted
    // reply has no status attribute, so toInt gives 0.
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    fetched.body = reply->readAll();
    // The reply is deleted here, before `network` goes out of scope at the end of the function.
    delete reply;
    return fetched;
}

// Talks to the sandbox the way the app does: fields in the query or the form, "uid" of the
// caller added.
class Api {
public:
    // baseUrl() already ends in a slash, as gatewayAnswersItsOwnLoopbackApi checks, so appending
    // "api/" gives the API root that paths are joined to.
    explicit Api(const SandboxServer& server)
        : m_api(server.baseUrl() + QStringLiteral("api/")) {}

    // fields is taken by value so that adding "uid" never changes the caller's map. An empty uid
    // sends no uid at all, which is how registration, login and the sandbox's own switch are
    // called. A GET gets a "?" only when some field is set. A body that is not a JSON object
    // yields an empty object.
    QJsonObject call(const QByteArray& method, const QString& path, const QString& uid,
                     QVariantMap fields = {}) const {
        if (!uid.isEmpty())
            fields.insert(QStringLiteral("uid"), uid);
        const QByteArray encoded = encode(fields);
        const Fetched fetched =
            method == "POST"
                ? fetch(method, m_api + path, encoded)
                : fetch(method, m_api + path + (encoded.isEmpty() ? QByteArray() : '?' + encoded));
        return QJsonDocument::fromJson(fetched.body).object();
    }
    // The "data" of a successful reply; an invalid value (and a failed check) otherwise.
    QJsonValue data(const QByteArray& method, const QString& path, const QString& uid,
                    const QVariantMap& fields = {}) const {
        // A reply without stateCode, or one that is not JSON, reads as -1, so it counts as a
        // failure and never as success.
        const QJsonObject reply = call(method, path, uid, fields);
        const int code = reply.value(QStringLiteral("stateCode")).toInt(-1);
        if (code != 0) {
            qWarning("%s %s answered %d %s", method.constData(), qPrintable(path), code,
                     qPrintable(reply.value(QStringLiteral("errorMsg")).toString()));
            // Undefined sets a failure apart from a successful reply whose data is null. Callers
            // that chain toObject() or toArray() on it get empty values, so their later
            // comparisons fail instead of crashing.
            return QJsonValue(QJsonValue::Undefined);
        }
        return reply.value(QStringLiteral("data"));
    }
    // The bare stateCode, with -1 for an unreadable reply. Unlike data(), it logs nothing, so
    // slots use it where a refusal is the expected outcome.
    int code(const QByteArray& method, const QString& path, const QString& uid,
             const QVariantMap& fields = {}) const {
        return call(method, path, uid, fields).value(QStringLiteral("stateCode")).toInt(-1);
    }

private:
    QString m_api;
};

// Lowercase hex MD5 of the UTF-8 bytes, the form in which direct API calls send passwords.
QString md5(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Reads `key` of each element as a string. A numeric value, or an element that is not an object,
// contributes an empty string. A value that is not an array gives an empty list.
QStringList idsOf(const QJsonValue& list, const QString& key) {
    QStringList ids;
    for (const QJsonValue& item : list.toArray())
        ids.append(item.toObject().value(key).toString());
    return ids;
}

// The first element whose `key` equals `id` as a string. An empty object means none matched, which
// slots test with isEmpty(). Numeric fields never match, because toString() of a number is empty.
QJsonObject withId(const QJsonValue& list, const QString& key, const QString& id) {
    for (const QJsonValue& item : list.toArray()) {
        if (item.toObject().value(key).toString() == id)
            return item.toObject();
    }
    return QJsonObject();
}

// The mapping error of a reply's data read as the app's model, or nothing when it maps.
template <class M>
QString mappingError(const QJsonValue& data, bool isList) {
    OptionalError error;
    const bool mapped = isList ? JsonModel::list<M>(data, &error).has_value()
                               : JsonModel::model<M>(data, &error) != nullptr;
    if (mapped)
        return isList && data.toArray().isEmpty() ? QStringLiteral("empty list") : QString();
    return error ? error->localizedDescription() : QStringLiteral("does not map");
}

// Logs in the way the app does, through SPWLoginHandler. The returned CompletionRecorder carries
// the handler's error or its result, which holds a shared_ptr<SPWUserInfo>.
CompletionRecorder login(const QString& mobile, const QString& password) {
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(mobile, password);
    return CompletionRecorder::send(handler);
}

// A new user through registration: the number is free, the SMS code is 12345.
QString registerUser(const Api& api, const QString& mobile, const QString& identity) {
    // Three steps, each of which must succeed or an empty uid is returned: the number must be free
    // ("isset" 0; a missing field reads as -1 and fails), the SMS code must come back as 12345,
    // then user/reg must answer a uid. None of these calls sends a uid.
    if (api.data("GET", "School/DetectionMobile", {}, {{"mobile", mobile}})
            .toObject()
            .value("isset")
            .toInt(-1) != 0)
        return QString();
    if (api.data("GET", "user/randomCode", {}, {{"mobile", mobile}}).toObject().value("code") !=
        QStringLiteral("12345"))
        return QString();
    return api
        .data("POST", "user/reg", {},
              {{"mobile", mobile},
               {"code", "12345"},
               {"password", md5(DemoPassword)},
               {"identity", identity}})
        .toObject()
        .value("uid")
        .toString();
}

// What the server at `port` answers a request written as raw bytes, as received until it
// closed. Waits are bounded.
QByteArray rawReply(quint16 port, const QByteArray& request) {
    // Raw HTTP exchange for requests that QNetworkAccessManager would not send as written. It
    // reads until the server closes or 30 s pass with no data. An empty result means the
    // connection failed.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(30000))
        return {};
    socket.write(request);
    QByteArray reply;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30000))
        reply += socket.readAll();
    // The last readAll collects bytes that arrived together with the close, after waitForReadyRead
    // had already returned false.
    return reply + socket.readAll();
}

// The status of rawReply(), 0 when the server closed without one.
int rawStatus(quint16 port, const QByteArray& request) {
    const QByteArray reply = rawReply(port, request);
    // "HTTP/1.1 " is 9 bytes long, so mid(9, 3) is the status: "HTTP/1.1 431 Request Header Fields
    // Too Large" gives 431.
    return reply.startsWith("HTTP/1.1 ") ? reply.mid(9, 3).toInt() : 0;
}

// The status a client library reads when it sends its whole request before reading (as libcurl
// sends a body), over a plain socket: 0 when the connection broke on the way (a reset, which a
// server that closes on input it has not read causes) or gave no status. Waits are bounded.
int statusAfterSendingAll(quint16 port, const QByteArray& request) {
    // Uses POSIX sockets so the whole request is pushed before anything is read. SO_RCVTIMEO and
    // SO_SNDTIMEO bound each blocking call to 30 s.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval wait{30, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect counts as broken, so neither loop runs and the result is 0.
    bool broken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
    for (qsizetype sent = 0; !broken && sent < request.size();) {
        const ssize_t n =
            ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        // A send of 0 or an error (reset or timeout) stops sending and marks the exchange broken,
        // so the status returned is 0.
        broken = n <= 0;
        sent += qMax<ssize_t>(n, 0);
    }
    QByteArray reply;
    char buffer[4096];
    while (!broken) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // recv returning 0 is the server's orderly close and ends the read with the reply kept. A
        // negative value (reset or receive timeout) marks it broken instead.
        broken = n < 0;
        if (n <= 0)
            break;
        reply.append(buffer, n);
    }
    ::close(fd);
    return !broken && reply.startsWith("HTTP/1.1 ") ? reply.mid(9, 3).toInt() : 0;
}

// Runs the sandbox program as scripts/run does, with the given temporary folder, writing its port
// to the given file: the port once written, 0 when the program did not start.
quint16 runSandbox(QProcess& sandbox, const QString& temporary, const QString& portFile) {
    // Starts the sandbox program with TMPDIR pointing at `temporary`, so the folder it makes for
    // uploads lands there, and forwards its stderr to the test log. The program is looked up one
    // folder above the test binary.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    sandbox.setProcessEnvironment(environment);
    sandbox.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sandbox.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../sproutway_sandbox"),
                  {QStringLiteral("--port-file"), portFile});
    // The port file is written once the sandbox listens. Waiting for it to be non-empty, up to 60
    // s, keeps the test from reading a half-created file as port 0.
    if (!sandbox.waitForStarted(30000) ||
        !QTest::qWaitFor([&portFile] { return QFileInfo(portFile).size() > 0; }, 60000))
        return 0;
    QFile written(portFile);
    // Text that does not parse as a number gives toUInt() 0, which callers treat as "did not
    // start".
    return written.open(QIODevice::ReadOnly) ? quint16(written.readAll().trimmed().toUInt()) : 0;
}

// A photo upload to the sandbox's object store as the uploader sends it.
QByteArray uploadRequest(const QString& key, const QByteArray& photo) {
    // Builds a complete multipart/form-data POST with the fixed boundary. The token part comes
    // first, then the key, then the file with a JPEG content type, and the closing boundary last.
    // Content-Length is taken from the finished body, so it always matches what follows the blank
    // line.
    const QByteArray boundary = "sandboxboundary";
    QByteArray body;
    // Appends one part: boundary line, Content-Disposition with the field name plus any extra
    // header text, a blank line, the data and CRLF.
    const auto part = [&](const QByteArray& name, const QByteArray& head, const QByteArray& data) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"" +
                head + "\r\n\r\n" + data + "\r\n";
    };
    part("token", {}, SandboxServer::UploadToken.toUtf8());
    part("key", {}, key.toUtf8());
    part("file", "; filename=\"photo.jpg\"\r\nContent-Type: image/jpeg", photo);
    body += "--" + boundary + "--\r\n";
    return "POST " + SandboxServer::UploadPath.toUtf8() +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=" +
           boundary + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}
} // namespace

// QTest runs the private slots in declaration order, calling init before and cleanup after each
// one. No state is meant to carry from one slot to the next, apart from singletons such as
// SPWSession and DeploymentSettings.
class SandboxTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SandboxServer> m_server;
    // Built from the server's baseUrl in init, after the server, and reset before it in cleanup.
    std::unique_ptr<TestEnvironment> m_env;

    // A fresh school for each test, so writes of one never show in another.
    void startSandbox(SandboxServer::Options options = {}) {
        // Replaces the server started by init when a slot needs other options; the previous one is
        // destroyed by the assignment. m_env keeps the earlier base URL, so such slots reach the
        // new server only through its port or baseUrl.
        m_server = std::make_unique<SandboxServer>();
        // Set after the caller's options are taken, so every server runs on the pinned clock
        // whatever options are passed.
        options.clock = demoNow;
        QString error;
        // QVERIFY2 returns from this helper only. A failed start is recorded, but the calling slot
        // then continues.
        QVERIFY2(m_server->start(options, &error), qPrintable(error));
    }
    // Whether a write was accepted.
    bool ok(const QByteArray& method, const QString& path, const QString& uid,
            const QVariantMap& fields) const {
        // Any stateCode other than 0, including -1 for an unreadable reply, counts as refused.
        return Api(*m_server).code(method, path, uid, fields) == 0;
    }

private Q_SLOTS:
    // Server first, then the environment bound to its URL.
    void init() {
        startSandbox();
        m_env = std::make_unique<TestEnvironment>(m_server->baseUrl());
    }
    // The environment goes before the server it points at.
    void cleanup() {
        m_env.reset();
        m_server.reset();
    }

    // The app first asks gate.php for its API address. The sandbox must answer its own baseUrl
    // plus "api/" on a loopback host, so the app never leaves the machine.
    void gatewayAnswersItsOwnLoopbackApi() {
        const Fetched gate =
            fetch("GET", m_server->baseUrl() + QStringLiteral("gate.php?version=3"));
        QCOMPARE(gate.status, 200);
        const QJsonObject reply = QJsonDocument::fromJson(gate.body).object();
        QCOMPARE(reply.value("stateCode").toInt(-1), 0);
        const QUrl api(reply.value("url").toString());
        QCOMPARE(api.toString(), m_server->baseUrl() + QStringLiteral("api/"));
        QVERIFY(QHostAddress(api.host()).isLoopback());
    }

    // The identity codes the app reads: "0" director, "1" teacher, "2" parent.
    void demoAccountLandsWithItsIdentity_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("identity");
        QTest::newRow("director") << "13800000001"
                                  << "0";
        QTest::newRow("teacher") << "13800000002"
                                 << "1";
        QTest::newRow("parent") << "13800000003"
                                << "2";
    }
    void demoAccountLandsWithItsIdentity() {
        QFETCH(QString, mobile);
        QFETCH(QString, identity);
        const CompletionRecorder done = login(mobile, DemoPassword);
        QVERIFY2(!done.error(),
                 qPrintable(done.error() ? done.error()->localizedDescription() : QString()));
        // The recorder's result is a QVariant wrapping the model the handler produced.
        const auto user = done.result().value<std::shared_ptr<SPWUserInfo>>();
        QVERIFY(user);
        QCOMPARE(user->mobile(), OptionalString(mobile));
        QCOMPARE(user->identity(), OptionalString(identity));
        QCOMPARE(user->schoolName(), OptionalString("阳光幼儿园"));
        QVERIFY(!user->name().value_or(QString()).isEmpty());
        // A successful login must leave the shared session logged in, since the refresh below
        // relies on it.
        QVERIFY(SPWSession::sharedInstance()->isLoggedIn());

        // The refresh a home screen makes answers the same person.
        auto refresh = std::make_shared<SPWUpdateUserInfoHandler>();
        // The refresh sends nothing of its own, so the reply depends on the session the login set
        // up, and must name the same uid and identity.
        refresh->setupUpdateUserInfo();
        const CompletionRecorder refreshed = CompletionRecorder::send(refresh);
        QVERIFY(!refreshed.error());
        const auto again = refreshed.result().value<std::shared_ptr<SPWUserInfo>>();
        QVERIFY(again);
        QCOMPARE(again->uid(), user->uid());
        QCOMPARE(again->identity(), OptionalString(identity));
    }

    // Passwords are compared case-sensitively: "SPROUT2026" is refused with the same code 1001 as
    // a wrong password. An unknown number gets 1004.
    void refusedLoginSaysWhy_data() {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::newRow("wrong password") << "13800000002"
                                        << "sprout2027" << 1001;
        QTest::newRow("password of another case") << "13800000002"
                                                  << "SPROUT2026" << 1001;
        QTest::newRow("unknown number") << "13900000009" << DemoPassword << 1004;
    }
    void refusedLoginSaysWhy() {
        QFETCH(QString, mobile);
        QFETCH(QString, password);
        QFETCH(int, code);
        const CompletionRecorder done = login(mobile, password);
        QVERIFY(done.error());
        QCOMPARE(done.error()->code(), code);
        QVERIFY(!done.error()->localizedDescription().trimmed().isEmpty());
        // After a refusal, the shared session must not report a login.
        QVERIFY(!SPWSession::sharedInstance()->isLoggedIn());
    }

    // The sandbox keeps the server's texts of its failures apart from the app's table, which
    // shows its own text for a known code: the two agree on every code the sandbox answers,
    // and a refusal carries its text.
    void refusalsCarryTheServersTexts() {
        // Walks every code from 1001 through 1021, leaving out the two the sandbox never sends.
        for (int code = 1001; code <= 1021; ++code) {
            if (code == 1013 || code == 1017)
                continue; // never answered: no codes expire, reviews are taken on any day
            // errorMessageFromStateCode returns nothing for a code the app does not know, which
            // compares here as an empty string. An empty serverMessage therefore matches only in
            // that case.
            QCOMPARE(SandboxRoutes::serverMessage(code),
                     SPWBaseHandler::errorMessageFromStateCode(code).value_or(QString()));
            // refuse(code) builds the HTTP answer the routes use for a refusal, and its JSON
            // errorMsg must carry the same server text.
            const QJsonObject refusal =
                QJsonDocument::fromJson(SandboxRoutes::refuse(code).body).object();
            QCOMPARE(refusal.value("errorMsg").toString(), SandboxRoutes::serverMessage(code));
        }
    }

    // The 86 paths of the app (one of them answered to GET and to POST), and nothing else.
    void everyEndpointOfTheAppIsServed() {
        // Written as "METHOD path" in sorted order. m_server->endpoints() must return exactly this
        // list, in this order and format.
        const QStringList app = {
            "GET Parent/getRelation",
            "GET Qiniu/getUploadToken",
            "GET School/DetectionMobile",
            "GET School/GetInviteCode",
            "GET School/GetLeaveRecords",
            "GET School/GetLeaveRecordsBySchoolId",
            "GET School/GetEvaluationListByParentId",
            "GET School/deleteChild",
            "GET School/getChildInfo",
            "GET School/getClassSchedule",
            "GET School/getUserChildList",
            "GET child/getChildReviewState",
            "GET child/getLeaveList",
            "GET child/updateChildReviewState",
            "GET class/getChildrenList",
            "GET class/getClassInfo",
            "GET class/getCommentStatistics",
            "GET class/getTodaySubmitLeaveRecords",
            "GET comment/getLeaveInfo",
            "GET comment/getParenthoodList",
            "GET common/GetPushMessageList",
            "GET message/getGrowRecords",
            "GET message/getLiveRecords",
            "GET message/getLiveRecordsOfSchool",
            "GET message/getLiveRecordsStatisticsOfSchool",
            "GET parent/getFamilyMembers",
            "GET parent/getSchoolAddressList",
            "GET parent/getTodayMealRecords",
            "GET parent/receiveParentInvite",
            "GET parent/switchCurrentChild",
            "GET school/GetClassTeacher",
            "GET school/GetClassTeacherInfo",
            "GET school/GetClasses",
            "GET school/GetCookbook",
            "GET school/GetEvaluationByClassId",
            "GET school/GetEvaluationBySchoolId",
            "GET school/GetJobs",
            "GET school/GetSchoolBusSchedule",
            "GET school/GetSchoolInfo",
            "GET school/GetSchoolIntro",
            "GET school/GetSchoolName",
            "GET school/ReceiveInvitation",
            "GET school/UpdateUserInfoIsOpenState",
            "GET school/changeSchoolImg",
            "GET school/getCity",
            "GET school/getParentsInfoList",
            "GET school/getTodaySubmitLeaveRecords",
            "GET user/changeMobile",
            "GET user/getUserInfo",
            "GET user/randomCode",
            "GET user/switchIdentity",
            "POST School/DetectionMobile",
            "POST School/RebindClass",
            "POST School/askForLeave",
            "POST School/sendEvaluation",
            "POST User/updateRegistrationId",
            "POST child/createChildInfo",
            "POST class/deleteClass",
            "POST common/ReadPushMessage",
            "POST common/SendPushMessage",
            "POST master/ReplyParentEvaluation",
            "POST master/updateTeacherReviewState",
            "POST message/addGrowRecord",
            "POST message/addMealRecord",
            "POST message/addShitRecord",
            "POST message/addSleepRecord",
            "POST message/addWaterRecord",
            "POST message/feedBack",
            "POST parent/ComfirmChildRelation",
            "POST parent/ReceiveInvite",
            "POST parent/agreeFamilyMember",
            "POST parent/deleteFamilyMember",
            "POST school/CreateClass",
            "POST school/CreateClasses",
            "POST school/CreateSchoolInfo",
            "POST school/EditClassInfo",
            "POST school/EditSchoolInfo",
            "POST school/ReadLeaveRecord",
            "POST school/agreeClassTeacher",
            "POST school/graduation",
            "POST user/createUserInfo",
            "POST user/getPushConfig",
            "POST user/login",
            "POST user/pushConfig",
            "POST user/reg",
            "POST user/resetPassword",
            "POST user/updateChildInfo",
        };
        // The part after the space is the path. removeDuplicates folds the pair served to both GET
        // and POST into one, so 86 counts distinct paths.
        QStringList paths;
        for (const QString& endpoint : app)
            paths.append(endpoint.section(QLatin1Char(' '), 1));
        paths.removeDuplicates();
        QCOMPARE(paths.size(), 86);
        QStringList sorted = app;
        // Sorting makes the comparison independent of how this literal is ordered.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(m_server->endpoints(), sorted);

        // Anything else gets an envelope that says so, also an endpoint asked the wrong way.
        const Api api(*m_server);
        // An unknown path and a served path asked with the wrong method (user/login is POST only)
        // both get UnknownEndpoint, with the path in the message.
        for (const auto& [method, path] : QList<std::pair<QByteArray, QString>>{
                 {"GET", "school/NoSuchThing"}, {"GET", "user/login"}}) {
            const QJsonObject reply = api.call(method, path, Parent);
            QCOMPARE(reply.value("stateCode").toInt(), SandboxRoutes::UnknownEndpoint);
            QVERIFY(reply.value("errorMsg").toString().contains(path));
        }
        // A uid that no user has is refused with 1004, the same code an unknown mobile gets at
        // login.
        QCOMPARE(api.code("GET", "user/getUserInfo", "999999"), 1004);
    }

    // The sandbox's switch ends a session as another phone's login does: the user's requests
    // are refused 1002 until the user logs in again; nobody else's are.
    void endedSessionIsRefusedUntilTheNextLogin() {
        // sandbox/endSession is absent from endpoints(), which the previous slot compares with the
        // app's list alone, yet it is answered here.
        const Api api(*m_server);
        QCOMPARE(api.code("GET", "sandbox/endSession", QString(), {{"mobile", "13800000003"}}), 0);
        QCOMPARE(api.code("GET", "user/getUserInfo", Parent), 1002);
        QCOMPARE(api.code("GET", "user/getUserInfo", Teacher), 0);
        const QVariantMap wrong{{"mobile", "13800000003"}, {"password", md5("sprout2027")}};
        // A failed login does not restore the ended session. Only the right password does, on the
        // next line.
        QCOMPARE(api.code("POST", "user/login", QString(), wrong), 1001);
        QCOMPARE(api.code("GET", "user/getUserInfo", Parent), 1002);
        const QVariantMap right{{"mobile", "13800000003"}, {"password", md5(DemoPassword)}};
        QCOMPARE(api.code("POST", "user/login", QString(), right), 0);
        QCOMPARE(api.code("GET", "user/getUserInfo", Parent), 0);
        // Ending the session of an unknown number gets 1004.
        QCOMPARE(api.code("GET", "sandbox/endSession", QString(), {{"mobile", "13900009999"}}),
                 1004);
    }

    // Every id the data refers to exists, and the school has what every screen shows.
    void demoSchoolIsWholeAndConsistent() {
        // Builds the demo data directly, without a server, so its cross-references can be checked
        // one by one.
        const DemoSchool s = DemoSchoolBuilder::build(demoNow);
        QCOMPARE(s.gardens.size(), 1);
        QCOMPARE(s.classes.size(), 6);
        QSet<QString> uids;
        QSet<QString> mobiles;
        for (const DemoSchool::User& u : s.users) {
            // uids and mobiles must each be unique across all users. The failing uid is printed.
            QVERIFY2(!uids.contains(u.uid) && !mobiles.contains(u.mobile), qPrintable(u.uid));
            uids.insert(u.uid);
            mobiles.insert(u.mobile);
            // Identity "1" is a teacher, who must belong to an existing class.
            if (u.identity == QLatin1String("1"))
                QVERIFY2(s.room(u.classId), qPrintable(u.uid));
            // nowChildId "0" means no current child. Any other value must be a child the user is a
            // family member of.
            if (u.nowChildId != QLatin1String("0"))
                QVERIFY2(s.membership(u.nowChildId, u.uid), qPrintable(u.uid));
        }
        for (const DemoSchool::Room& r : s.classes) {
            QVERIFY(s.garden(r.schoolId));
            const int teachers = int(s.teachersOf(r.id).size());
            // Each class has two or three teachers and 18 to 22 children.
            QVERIFY2(teachers >= 2 && teachers <= 3, qPrintable(r.name));
            const int children = int(s.childrenOf(r.id).size());
            QVERIFY2(children >= 18 && children <= 22, qPrintable(r.name));
            QVERIFY(s.timetables.value(r.id).size() >= 10);
            // The character at index 2 of a class's parent code is '1', and of a child's family
            // code '2'. The onboarding slot checks the same on codes the server makes.
            QCOMPARE(r.parentCode.at(2), QLatin1Char('1'));
        }
        for (const DemoSchool::Child& c : s.children) {
            QVERIFY(s.room(c.classId));
            QVERIFY(s.user(c.parentId));
            QVERIFY(s.membership(c.id, c.parentId));
            QCOMPARE(c.familyCode.at(2), QLatin1Char('2'));
            QVERIFY(c.familyCode.size() >= 8 && c.familyCode.size() <= 10);
        }
        for (const DemoSchool::Member& m : s.members)
            QVERIFY(s.child(m.childId) && s.user(m.uid) && !s.relationTitle(m.relation).isEmpty());
        for (const DemoSchool::Leave& l : s.leaves) {
            QVERIFY(s.child(l.childId) && s.room(l.classId) && s.user(l.parentUid));
            QVERIFY(!l.read || s.user(l.readerUid));
            // A leave note covers a positive span and was never created after the pinned now.
            QVERIFY(l.start < l.end && l.createdAt <= demoNow().toSecsSinceEpoch());
        }
        for (const DemoSchool::Review& r : s.reviews)
            QVERIFY(s.child(r.childId) && s.membership(r.childId, r.parentUid));
        for (const DemoSchool::GrowPost& p : s.posts) {
            QVERIFY(s.child(p.childId) && s.user(p.authorUid));
            // A post's picture is either absent or a name that DemoPictures can draw.
            QVERIFY(p.img.isEmpty() || DemoPictures::canDraw(p.img));
        }
        for (const DemoSchool::LiveRecord& r : s.liveRecords())
            QVERIFY(s.child(r.childId) && r.type >= 1 && r.type <= 8);
        for (const DemoSchool::Broadcast& b : s.broadcasts)
            QVERIFY(b.kind == 0 || s.user(b.senderUid));

        // What the screens need to be full.
        const qint64 today = s.today();
        const auto count = [](const auto& list, const auto& keep) {
            return std::count_if(list.begin(), list.end(), keep);
        };
        QVERIFY(count(s.leaves, [&](const auto& l) {
                    // Leave that overlaps today: it starts before tomorrow and ends after today
                    // began. A note from yesterday 09:00 to today 12:00 counts.
                    return l.start < today + 86400 && l.end > today;
                }) >= 12);
        QVERIFY(count(s.leaves, [&](const auto& l) { return l.end <= today; }) >= 20);
        QVERIFY(count(s.leaves, [](const auto& l) { return !l.read; }) > 0);
        QVERIFY(count(s.leaves, [](const auto& l) { return l.type == "1" && l.isFever == "0"; }) >
                0);
        QVERIFY(count(s.leaves, [](const auto& l) { return l.type == "0"; }) > 0);
        QVERIFY(count(s.reviews, [](const auto& r) { return r.reply.isEmpty(); }) > 0);
        QVERIFY(count(s.reviews, [](const auto& r) { return !r.reply.isEmpty(); }) > 0);
        // Enough posts for the growth list of DemoChild to span several pages of 20.
        QVERIFY(count(s.posts, [](const auto& p) { return p.childId == "301"; }) > 20);
        for (int type = 1; type <= 8; ++type) {
            // With the pinned Monday, three days back is the previous Friday, which must hold a
            // record of every kind for DemoChild.
            const qint64 lastFriday = today - 3 * 86400;
            QVERIFY2(s.liveRecord(DemoChild, lastFriday, type), qPrintable(QString::number(type)));
        }
        for (int weekday = 1; weekday <= 5; ++weekday)
            QVERIFY(s.cookbook.contains(weekday));
        QCOMPARE(s.busRoutes.size(), 2);
        int birthdays = 0;
        // Counts the children of DemoClass whose birthday falls in the next 15 days of this
        // calendar year. The birthday is moved into today's year, so a date already past this year
        // gives a negative count of days and is not counted: today 3 March and born on 10 March
        // gives 7, counted; born on 5 January gives a negative number.
        for (const DemoSchool::Child* c : s.childrenOf(DemoClass)) {
            const QDate born = s.dateOf(c->birthday);
            const QDate date = s.dateOf(today);
            const int ahead = int(date.daysTo(QDate(date.year(), born.month(), born.day())));
            birthdays += ahead >= 0 && ahead <= 15 ? 1 : 0;
        }
        QVERIFY(birthdays >= 2);
    }

    // Today's leave agrees wherever the director reads it: in every class the children tagged
    // on leave are those of today's leave notes, one note each, and the home's figures and the
    // school's leave of the day count the same children.
    void todaysLeaveAgreesOnEveryPage() {
        // Everything is read as the director, who sees every class.
        const Api api(*m_server);
        const QJsonObject school = api.data("GET", "school/GetSchoolInfo", Director).toObject();
        const QJsonArray classes = school.value("class").toArray();
        QCOMPARE(classes.size(), 6);
        qsizetype notes = 0;
        for (const QJsonValue& brief : classes) {
            const QString classId = brief.toObject().value("classId").toString();
            const QJsonObject info =
                api.data("GET", "class/getClassInfo", Director, {{"classId", classId}}).toObject();
            QStringList tagged;
            for (const QJsonValue& child : info.value("children").toArray()) {
                // isLeave is the string "1" on children on leave today.
                if (child.toObject().value("isLeave").toString() == QLatin1String("1"))
                    tagged.append(child.toObject().value("childId").toString());
            }
            QStringList noted = idsOf(api.data("GET", "class/getTodaySubmitLeaveRecords", Director,
                                               {{"classId", classId}}),
                                      "childId");
            // Both lists are sorted so that only membership is compared, not the order each
            // endpoint returns.
            tagged.sort();
            noted.sort();
            // Each class must have someone on leave; otherwise the comparison would hold
            // trivially.
            QVERIFY2(!tagged.isEmpty(), qPrintable(classId));
            QCOMPARE(noted, tagged);
            // The class's leaveCount must equal the number of tagged children. Since noted equals
            // tagged, this also means one note per child.
            QCOMPARE(info.value("leaveCount").toInt(-1), tagged.size());
            notes += noted.size();
        }
        // The school's total is the sum over classes, and the sick and personal counts must split
        // that same total.
        QCOMPARE(school.value("leaveCount").toInt(-1), notes);
        QCOMPARE(school.value("sickLeaveCount").toInt(-1) +
                     school.value("personalLeaveCount").toInt(-1),
                 notes);
        // A pageCount of 1000 fetches the whole day in one page. Pages of this list start at 1.
        const QJsonArray ofTheDay = api.data("GET", "School/GetLeaveRecordsBySchoolId", Director,
                                             {{"schoolId", 1},
                                              {"sortBy", 2},
                                              {"date", demoNow().toSecsSinceEpoch()},
                                              {"page", 1},
                                              {"pageCount", 1000}})
                                        .toArray();
        QCOMPARE(ofTheDay.size(), notes);
    }

    // The JSON kinds are the app's: each list and record maps onto the app's own model.
    void repliesMapToTheAppsModels_data() {
        // model names a class, or a list of it when wrapped in brackets, as in "[SPWLeaveInfo]".
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("model");
        const qint64 now = demoNow().toSecsSinceEpoch();
        const QString lastMonth = QString::number(now - 30 * 86400);
        // One row per demo account, so each identity's user reply is mapped.
        for (const QString& uid : {Director, Teacher, Parent})
            QTest::newRow(qPrintable("user " + uid))
                << QByteArray("GET") << "user/getUserInfo" << uid << QVariantMap() << "SPWUserInfo";
        QTest::newRow("school") << QByteArray("GET") << "school/GetSchoolInfo" << Director
                                << QVariantMap{{"sortBy", 0}} << "SPWSchoolInfo";
        QTest::newRow("classes") << QByteArray("GET") << "school/GetClasses" << Teacher
                                 << QVariantMap{{"schoolId", "1"}} << "[SPWClassInfo]";
        QTest::newRow("class leave")
            << QByteArray("GET") << "School/GetLeaveRecords" << Teacher
            << QVariantMap{{"classId", DemoClass}, {"page", 0}, {"pageCount", 20}}
            << "[SPWLeaveInfo]";
        QTest::newRow("child leave")
            << QByteArray("GET") << "child/getLeaveList" << Parent
            << QVariantMap{{"childId", DemoChild}, {"page", 0}, {"pageCount", 20}}
            << "[SPWLeaveInfo]";
        QTest::newRow("today's leave")
            << QByteArray("GET") << "class/getTodaySubmitLeaveRecords" << Teacher
            << QVariantMap{{"classId", DemoClass}} << "[SPWLeaveInfo]";
        QTest::newRow("school leave")
            << QByteArray("GET") << "School/GetLeaveRecordsBySchoolId" << Director
            << QVariantMap{{"schoolId", 1},
                           {"sortBy", 2},
                           {"date", now},
                           {"page", 1},
                           {"pageCount", 20}}
            << "[SPWLeaveInfo]";
        QTest::newRow("one leave") << QByteArray("GET") << "comment/getLeaveInfo" << Parent
                                   << QVariantMap{{"id", "7001"}} << "SPWLeaveInfo";
        QTest::newRow("class reviews")
            << QByteArray("GET") << "school/GetEvaluationByClassId" << Director
            << QVariantMap{{"classId", DemoClass}, {"page", 0}, {"pageCount", 20}} << "[SPWReview]";
        QTest::newRow("parent's reviews")
            << QByteArray("GET") << "School/GetEvaluationListByParentId" << Parent
            << QVariantMap{{"targetUid", Parent}, {"page", 0}, {"pageCount", 20}} << "[SPWReview]";
        QTest::newRow("school reviews")
            << QByteArray("GET") << "school/GetEvaluationBySchoolId" << Director
            << QVariantMap{{"schoolId", 1},
                           {"sortBy", 2},
                           {"date", lastMonth},
                           {"page", 1},
                           {"pageCount", 20}}
            << "[SPWReview]";
        QTest::newRow("class records")
            << QByteArray("GET") << "message/getLiveRecordsOfSchool" << Teacher
            << QVariantMap{{"classId", DemoClass}, {"time", now}, {"type", "4"}}
            << "[SPWLiveRecord]";
        QTest::newRow("child records")
            << QByteArray("GET") << "message/getLiveRecords" << Parent
            << QVariantMap{{"childId", DemoChild}, {"time", now - 3 * 86400}} << "[SPWLiveRecord]";
        QTest::newRow("today's meals")
            << QByteArray("GET") << "parent/getTodayMealRecords" << Parent
            << QVariantMap{{"childId", DemoChild}} << "[SPWLiveRecord]";
        QTest::newRow("growth") << QByteArray("GET") << "message/getGrowRecords" << Parent
                                << QVariantMap{{"childId", DemoChild},
                                               {"date", ""},
                                               {"page", 0},
                                               {"pageCount", 20}}
                                << "[SPWGrowRecord]";
    }
    void repliesMapToTheAppsModels() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, uid);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, model);
        const QJsonValue data = Api(*m_server).data(method, path, uid, fields);
        QVERIFY(!data.isUndefined());
        // "[SPWLeaveInfo]" without its first and last characters is "SPWLeaveInfo".
        const bool isList = model.startsWith('[');
        const QString name = isList ? model.mid(1).chopped(1) : model;
        QString error;
        if (name == "SPWUserInfo")
            error = mappingError<SPWUserInfo>(data, isList);
        else if (name == "SPWSchoolInfo")
            error = mappingError<SPWSchoolInfo>(data, isList);
        else if (name == "SPWClassInfo")
            error = mappingError<SPWClassInfo>(data, isList);
        else if (name == "SPWLeaveInfo")
            error = mappingError<SPWLeaveInfo>(data, isList);
        else if (name == "SPWReview")
            error = mappingError<SPWReview>(data, isList);
        else if (name == "SPWLiveRecord")
            error = mappingError<SPWLiveRecord>(data, isList);
        else if (name == "SPWGrowRecord")
            error = mappingError<SPWGrowRecord>(data, isList);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Beyond mapping, the school's class list must hold all six demo classes.
        if (name == "SPWSchoolInfo")
            QCOMPARE(JsonModel::model<SPWSchoolInfo>(data)->classList()->size(), 6);
    }

    void everyPictureInTheRepliesIsServed() {
        const Api api(*m_server);
        QByteArray replies;
        // Gathers the replies that carry picture addresses. Each is wrapped in an array because
        // QJsonDocument needs a container and the data may be an object or an array.
        for (const auto& [path, uid, fields] : QList<std::tuple<QString, QString, QVariantMap>>{
                 {"school/GetSchoolInfo", Director, {}},
                 {"class/getClassInfo", Teacher, {{"classId", DemoClass}}},
                 {"parent/getFamilyMembers", Parent, {{"childId", DemoChild}}},
                 {"parent/getSchoolAddressList", Parent, {{"childId", DemoChild}}},
                 {"message/getGrowRecords",
                  Parent,
                  {{"childId", DemoChild}, {"date", ""}, {"page", 0}, {"pageCount", 20}}}})
            replies += QJsonDocument(QJsonArray{api.data("GET", path, uid, fields)}).toJson();
        // The escaped base URL keeps its dots literal. The match runs up to the closing quote of
        // the JSON string, so each match is a whole picture address.
        const QRegularExpression address(QRegularExpression::escape(m_server->baseUrl()) +
                                         QStringLiteral("pictures/[^\"]+"));
        QSet<QString> pictures;
        for (auto it = address.globalMatch(QString::fromUtf8(replies)); it.hasNext();)
            pictures.insert(it.next().captured());
        // A set removes repeated addresses. More than 30 distinct ones must be present, so the
        // check covers more than a few pictures.
        QVERIFY(pictures.size() > 30);
        for (const QString& picture : std::as_const(pictures)) {
            const Fetched fetched = fetch("GET", picture);
            QCOMPARE(fetched.status, 200);
            QCOMPARE(fetched.contentType, QByteArray("image/png"));
            // Each picture must decode as PNG, not just carry the right header.
            QVERIFY2(!QImage::fromData(fetched.body, "PNG").isNull(), qPrintable(picture));
        }
        // A name the sandbox cannot draw is a 404.
        QCOMPARE(fetch("GET", m_server->baseUrl() + QStringLiteral("pictures/nobody.png")).status,
                 404);
    }

    // School-wide lists count pages from 1, the others from 0; a page is at most pageCount
    // long and pages never repeat an item.
    void pagesFollowEachListsFirstPage_data() {
        // pageKey is the field that names the page ("index" for broadcasts, "page" otherwise),
        // firstPage is 0 or 1, and idKey is what makes an item unique.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("pageKey");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<QString>("idKey");
        const qint64 now = demoNow().toSecsSinceEpoch();
        QTest::newRow("broadcasts")
            << "common/GetPushMessageList" << Parent << QVariantMap() << "index" << 0 << "id";
        QTest::newRow("growth") << "message/getGrowRecords" << Parent
                                << QVariantMap{{"childId", DemoChild}, {"date", ""}} << "page" << 0
                                << "id";
        QTest::newRow("class leave") << "School/GetLeaveRecords" << Teacher
                                     << QVariantMap{{"classId", DemoClass}} << "page" << 0 << "id";
        QTest::newRow("school leave")
            << "School/GetLeaveRecordsBySchoolId" << Director
            << QVariantMap{{"schoolId", 1}, {"sortBy", 3}, {"date", now}} << "page" << 1 << "id";
        QTest::newRow("school reviews")
            << "school/GetEvaluationBySchoolId" << Director
            << QVariantMap{{"schoolId", 1}, {"sortBy", 1}, {"date", now - 30 * 86400}} << "page"
            << 1 << "eid";
    }
    void pagesFollowEachListsFirstPage() {
        QFETCH(QString, path);
        QFETCH(QString, uid);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, pageKey);
        QFETCH(int, firstPage);
        QFETCH(QString, idKey);
        const Api api(*m_server);
        // Small pages, so every list spans several of them.
        const int size = 5;
        fields.insert("pageCount", size);
        QStringList seen;
        // Pages are fetched until one comes back short. A list whose length is a multiple of 5
        // ends on an empty page: 12 items give pages of 5, 5 and 2, and 10 items give 5, 5 and 0.
        for (int page = firstPage;; ++page) {
            fields.insert(pageKey, page);
            const QJsonArray items = api.data("GET", path, uid, fields).toArray();
            QVERIFY(items.size() <= size);
            for (const QString& id : idsOf(items, idKey)) {
                QVERIFY2(!seen.contains(id), qPrintable(id));
                seen.append(id);
            }
            if (items.size() < size)
                break;
        }
        // More than 10 distinct ids proves at least three pages were walked.
        QVERIFY2(seen.size() > 2 * size, qPrintable(QString::number(seen.size())));
        // The page before the first (-1 for lists counted from 0, 0 for those counted from 1) must
        // be empty, so a list that counts from the other base would fail here.
        fields.insert(pageKey, firstPage - 1);
        QVERIFY(api.data("GET", path, uid, fields).toArray().isEmpty());
    }

    // Odd sortBy codes sort descending and even ones ascending. For leave, 1 and 2 sort by class
    // and 3 and 4 by kind; for reviews, 1 and 2 by meal rating and 3 and 4 by bus rating.
    void sortedListsHonourTheirCodes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("sortBy");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("descending");
        QTest::newRow("leave by class, descending")
            << "School/GetLeaveRecordsBySchoolId" << 1 << "classId" << true;
        QTest::newRow("leave by class, ascending")
            << "School/GetLeaveRecordsBySchoolId" << 2 << "classId" << false;
        QTest::newRow("leave by kind, descending")
            << "School/GetLeaveRecordsBySchoolId" << 3 << "type" << true;
        QTest::newRow("leave by kind, ascending")
            << "School/GetLeaveRecordsBySchoolId" << 4 << "type" << false;
        QTest::newRow("reviews by meals, descending")
            << "school/GetEvaluationBySchoolId" << 1 << "mealRating" << true;
        QTest::newRow("reviews by meals, ascending")
            << "school/GetEvaluationBySchoolId" << 2 << "mealRating" << false;
        QTest::newRow("reviews by bus, descending")
            << "school/GetEvaluationBySchoolId" << 3 << "schoolBusRating" << true;
        QTest::newRow("reviews by bus, ascending")
            << "school/GetEvaluationBySchoolId" << 4 << "schoolBusRating" << false;
    }
    void sortedListsHonourTheirCodes() {
        QFETCH(QString, path);
        QFETCH(int, sortBy);
        QFETCH(QString, key);
        QFETCH(bool, descending);
        const qint64 now = demoNow().toSecsSinceEpoch();
        const bool reviews = path.contains("Evaluation");
        // The leave of today; the reviews of last month.
        const qint64 date = reviews ? now - 30 * 86400 : now;
        const QJsonArray items = Api(*m_server)
                                     .data("GET", path, Director,
                                           {{"schoolId", 1},
                                            {"sortBy", sortBy},
                                            {"date", date},
                                            {"page", 1},
                                            {"pageCount", 200}})
                                     .toArray();
        QVERIFY(items.size() > 5);
        QList<double> values;
        QDate month;
        for (const QJsonValue& item : items) {
            // Values arrive as strings and are compared as numbers. Anything non-numeric reads as
            // 0.
            values.append(item.toObject().value(key).toString().toDouble());
            const qint64 at =
                item.toObject().value(reviews ? "creat_at" : "startTime").toString().toLongLong();
            if (reviews) {
                const QDate date = QDateTime::fromSecsSinceEpoch(at, demoNow().timeZone()).date();
                // Every review must share one month with the one before it, so the list stays
                // inside the month the date names.
                QVERIFY(!month.isValid() || month.month() == date.month());
                month = date;
            } else {
                // Midnight of the pinned date, in its own time zone, starts the day every leave
                // note must overlap.
                const qint64 today = QDateTime(demoNow().date(), QTime(0, 0), demoNow().timeZone())
                                         .toSecsSinceEpoch();
                QVERIFY(at < today + 86400 &&
                        item.toObject().value("endTime").toString().toLongLong() > today);
            }
        }
        // Ends that differ prove the list mixes values, so the order check below means something.
        QVERIFY(values.first() != values.last());
        for (int i = 1; i < values.size(); ++i)
            QVERIFY(descending ? values.at(i - 1) >= values.at(i)
                               : values.at(i - 1) <= values.at(i));
    }

    void filtersKeepTheirDayOrMonth() {
        const Api api(*m_server);
        const qint64 now = demoNow().toSecsSinceEpoch();
        // Growth posts of one month only.
        const QDate monthAgo = demoNow().date().addMonths(-1);
        const qint64 monthStart = QDateTime(QDate(monthAgo.year(), monthAgo.month(), 1),
                                            QTime(0, 0), demoNow().timeZone())
                                      .toSecsSinceEpoch();
        const QJsonArray month =
            api.data("GET", "message/getGrowRecords", Parent,
                     {{"childId", DemoChild}, {"date", monthStart}, {"page", 0}, {"pageCount", 50}})
                .toArray();
        QVERIFY(!month.isEmpty());
        for (const QJsonValue& post : month) {
            const QDate date = QDateTime::fromSecsSinceEpoch(
                                   post.toObject().value("create_at").toString().toLongLong(),
                                   demoNow().timeZone())
                                   .date();
            // Every post in the reply must fall in that month, and only the month number is
            // compared.
            QCOMPARE(date.month(), monthAgo.month());
        }
        // Life records of a day: this morning's are in, last Friday's are whole.
        const auto kinds = [&](qint64 time) {
            QStringList types = idsOf(api.data("GET", "message/getLiveRecords", Parent,
                                               {{"childId", DemoChild}, {"time", time}}),
                                      "type");
            types.sort();
            return types;
        };
        const QStringList thisMorning = kinds(now);
        // By Monday morning kinds 1, 4 and 5 exist and kinds 3, 6, 7 and 8 do not yet. Kind 2 is
        // left unchecked.
        for (const char* type : {"1", "4", "5"})
            QVERIFY(thisMorning.contains(type));
        for (const char* type : {"3", "6", "7", "8"})
            QVERIFY(!thisMorning.contains(type));
        // Exactly eight records on last Friday, one per kind, given the demo data's check that
        // each of the eight exists.
        QCOMPARE(kinds(now - 3 * 86400).size(), 8);
        // Nothing is recorded for tomorrow.
        QVERIFY(kinds(now + 86400).isEmpty());
        // The cookbook of a weekday, none at the weekend.
        QVERIFY(api.data("GET", "school/GetCookbook", Parent, {{"schoolId", "1"}, {"date", now}})
                    .toObject()
                    .contains("lunch"));
        QVERIFY(api.data("GET", "school/GetCookbook", Parent,
                         {{"schoolId", "1"}, {"date", now - 86400}})
                    .isArray());
    }

    // One write of each kind, then the read that shows it.
    void broadcastReachesItsAudience() {
        const Api api(*m_server);
        // The "&", "+" and spaces in the content check that form encoding survives the round trip
        // unchanged.
        QVERIFY(ok("POST", "common/SendPushMessage", Director,
                   {{"content", "明天 9:00 开会 & 带上笔记本+水杯"}, {"type", "1"}}));
        QVERIFY(ok("POST", "common/SendPushMessage", Director,
                   {{"content", "只给老师看"}, {"type", "2"}}));
        const QJsonArray parents =
            api.data("GET", "common/GetPushMessageList", Parent, {{"index", 0}, {"pageCount", 20}})
                .toArray();
        // The newest broadcast is listed first and starts unread. Parents see the type 1 message,
        // and teachers see the type 2 one first.
        QCOMPARE(parents.first().toObject().value("content").toString(),
                 QString("明天 9:00 开会 & 带上笔记本+水杯"));
        QCOMPARE(parents.first().toObject().value("is_read").toString(), QString("0"));
        const QJsonArray teachers =
            api.data("GET", "common/GetPushMessageList", Teacher, {{"index", 0}, {"pageCount", 20}})
                .toArray();
        QCOMPARE(teachers.first().toObject().value("content").toString(), QString("只给老师看"));
        // A parent may not broadcast: 1007, the same code a teacher gets when replying to a
        // review.
        QCOMPARE(api.code("POST", "common/SendPushMessage", Parent,
                          {{"content", "家长不能发"}, {"type", ""}}),
                 1007);
    }
    void leaveShowsToParentAndTeacher() {
        const Api api(*m_server);
        // Midnight at the start of tomorrow in the pinned time zone.
        const qint64 tomorrow =
            QDateTime(demoNow().date().addDays(1), QTime(0, 0), demoNow().timeZone())
                .toSecsSinceEpoch();
        const QVariantMap leave{{"childId", DemoChild},
                                {"startTime", tomorrow},
                                {"endTime", tomorrow + 86400},
                                {"reason", "看牙医"},
                                {"type", 0},
                                {"isFever", 1}};
        QVERIFY(ok("POST", "School/askForLeave", Parent, leave));
        // The same request sent again is refused with 1021 instead of creating a second note.
        QCOMPARE(api.code("POST", "School/askForLeave", Parent, leave), 1021);
        const QJsonObject newest =
            api.data("GET", "child/getLeaveList", Parent,
                     {{"childId", DemoChild}, {"page", 0}, {"pageCount", 20}})
                .toArray()
                .first()
                .toObject();
        QCOMPARE(newest.value("reason").toString(), QString("看牙医"));
        QCOMPARE(newest.value("isRead").toString(), QString("0"));
        // A note submitted today shows among the class's notes submitted today even though the
        // leave starts tomorrow.
        QVERIFY(idsOf(api.data("GET", "class/getTodaySubmitLeaveRecords", Teacher,
                               {{"classId", DemoClass}}),
                      "id")
                    .contains(newest.value("id").toString()));
    }
    void leaveReadShowsItsReader() {
        const Api api(*m_server);
        // The first unread note of the class today. It must exist, which the demo data provides
        // with its unread leave.
        const QJsonObject unread = withId(
            api.data("GET", "class/getTodaySubmitLeaveRecords", Teacher, {{"classId", DemoClass}}),
            "isRead", "0");
        QVERIFY(!unread.isEmpty());
        QVERIFY(ok("POST", "school/ReadLeaveRecord", Teacher, {{"recordId", unread.value("id")}}));
        const QJsonObject read =
            api.data("GET", "comment/getLeaveInfo", Teacher, {{"id", unread.value("id")}})
                .toObject();
        QCOMPARE(read.value("isRead").toString(), QString("1"));
        // The note names the teacher who read it.
        QCOMPARE(read.value("teacherName").toString(), QString("李晓静"));
    }
    void lifeRecordShowsInRecordsAndFigures() {
        const Api api(*m_server);
        const qint64 now = demoNow().toSecsSinceEpoch();
        // The children field is itself a JSON text: an array of child and condition pairs.
        const QString children =
            QJsonDocument(QJsonArray{QJsonObject{{"childId", DemoChild}, {"condition", "4"}}})
                .toJson();
        // Meal type 6 shows as a life record of type 6 for the child.
        QVERIFY(ok("POST", "message/addMealRecord", Teacher,
                   {{"children", children}, {"mealType", "6"}}));
        const QJsonObject lunch = withId(api.data("GET", "message/getLiveRecords", Parent,
                                                  {{"childId", DemoChild}, {"time", now}}),
                                         "type", "6");
        QCOMPARE(lunch.value("condition").toString(), QString("4"));
        // In the statistics the kind is a number, read with toInt, while the record list gives it
        // as a string.
        for (const QJsonValue& kindFigures :
             api.data("GET", "message/getLiveRecordsStatisticsOfSchool", Teacher,
                      {{"classId", DemoClass}, {"time", now}})
                 .toArray()) {
            // One record of kind 6 exists today after the write, so the demo data has none of that
            // kind on Monday morning, matching the filter slot.
            if (kindFigures.toObject().value("type").toInt() == 6)
                QCOMPARE(kindFigures.toObject().value("recordsCount").toInt(), 1);
        }
    }
    void growthPostShowsFirst() {
        const Api api(*m_server);
        // childIds names one child here; the field takes the children a post is about.
        QVERIFY(ok("POST", "message/addGrowRecord", Parent,
                   {{"childIds", DemoChild},
                    {"content", "学会了系鞋带"},
                    {"weather", "晴"},
                    {"temperature", "20℃"}}));
        const QJsonObject newest =
            api.data("GET", "message/getGrowRecords", Parent,
                     {{"childId", DemoChild}, {"date", ""}, {"page", 0}, {"pageCount", 20}})
                .toArray()
                .first()
                .toObject();
        QCOMPARE(newest.value("content").toString(), QString("学会了系鞋带"));
        // A post written by the parent is marked with parentHood "1".
        QCOMPARE(newest.value("parentHood").toString(), QString("1"));
        // A post without a picture has no img key at all, not an empty one.
        QVERIFY(!newest.contains("img"));
    }
    void reviewShowsOnceAMonth() {
        const Api api(*m_server);
        const QVariantMap review{{"childId", DemoChild},
                                 {"teacherRating", 5},
                                 {"mealRating", 4},
                                 {"schoolBusRating", 3},
                                 {"suggestion", "一切都好"}};
        QVERIFY(ok("POST", "School/sendEvaluation", Parent, review));
        // A second review in the same month is refused with 1015.
        QCOMPARE(api.code("POST", "School/sendEvaluation", Parent, review), 1015);
        const QJsonObject newest = api.data("GET", "School/GetEvaluationListByParentId", Parent,
                                            {{"targetUid", Parent}, {"page", 0}, {"pageCount", 20}})
                                       .toArray()
                                       .first()
                                       .toObject();
        QCOMPARE(newest.value("suggestion").toString(), QString("一切都好"));
        QCOMPARE(newest.value("mealRating").toString(), QString("4"));
        // A fresh review carries no reply key.
        QVERIFY(!newest.contains("reply"));
    }
    void replyShowsUnderItsReview() {
        const Api api(*m_server);
        const QJsonArray mine = api.data("GET", "School/GetEvaluationListByParentId", Parent,
                                         {{"targetUid", Parent}, {"page", 0}, {"pageCount", 20}})
                                    .toArray();
        // The newest review of the demo parent is taken as one still without a reply.
        const QString open = mine.first().toObject().value("eid").toString();
        QVERIFY(!mine.first().toObject().contains("reply"));
        // Only the director may reply; the teacher gets 1007.
        QCOMPARE(api.code("POST", "master/ReplyParentEvaluation", Teacher,
                          {{"eid", open}, {"content", "谢谢"}}),
                 1007);
        QVERIFY(ok("POST", "master/ReplyParentEvaluation", Director,
                   {{"eid", open}, {"content", "谢谢您的建议"}}));
        QCOMPARE(withId(api.data("GET", "School/GetEvaluationListByParentId", Parent,
                                 {{"targetUid", Parent}, {"page", 0}, {"pageCount", 20}}),
                        "eid", open)
                     .value("reply")
                     .toString(),
                 QString("谢谢您的建议"));
    }
    void teacherApprovalShowsInClassAndSchool() {
        const Api api(*m_server);
        // Class 13 has a teacher awaiting approval. The class's own teacher list gives auditStatus
        // as a string, while the school's class list gives it as a number.
        const QJsonObject waiting =
            withId(api.data("GET", "class/getClassInfo", Director, {{"classId", "13"}})
                       .toObject()
                       .value("teachers"),
                   "auditStatus", "0");
        QVERIFY(!waiting.isEmpty());
        QCOMPARE(withId(api.data("GET", "school/GetSchoolInfo", Director).toObject().value("class"),
                        "classId", "13")
                     .value("auditStatus")
                     .toInt(),
                 0);
        // Approving the teacher flips both views: the teacher's status and the class's status in
        // the school list.
        QVERIFY(ok("POST", "master/updateTeacherReviewState", Director,
                   {{"teacherId", waiting.value("uid")}, {"reviewState", 1}}));
        QCOMPARE(withId(api.data("GET", "class/getClassInfo", Director, {{"classId", "13"}})
                            .toObject()
                            .value("teachers"),
                        "uid", waiting.value("uid").toString())
                     .value("auditStatus")
                     .toString(),
                 QString("1"));
        QCOMPARE(withId(api.data("GET", "school/GetSchoolInfo", Director).toObject().value("class"),
                        "classId", "13")
                     .value("auditStatus")
                     .toInt(),
                 1);
    }
    void childApprovalShowsInItsState() {
        const Api api(*m_server);
        // A child of DemoClass still awaiting approval. This write is a GET, as the app's endpoint
        // list has it.
        const QJsonObject waiting =
            withId(api.data("GET", "class/getClassInfo", Teacher, {{"classId", DemoClass}})
                       .toObject()
                       .value("children"),
                   "auditStatus", "0");
        QVERIFY(!waiting.isEmpty());
        QVERIFY(ok(
            "GET", "child/updateChildReviewState", Teacher,
            {{"childId", waiting.value("childId")}, {"classId", DemoClass}, {"reviewState", 1}}));
        QCOMPARE(api.data("GET", "child/getChildReviewState", Teacher,
                          {{"childId", waiting.value("childId")}})
                     .toObject()
                     .value("reviewState")
                     .toString(),
                 QString("1"));
    }
    void memberApprovalShowsInTheFamily() {
        const Api api(*m_server);
        const QJsonObject family =
            api.data("GET", "parent/getFamilyMembers", Parent, {{"childId", DemoChild}}).toObject();
        // The family reply names its main parent in "uid" and lists the other members under
        // "relationship".
        QCOMPARE(family.value("uid").toString(), Parent);
        // The pending member (status "0") is the one with relation 4.
        const QJsonObject grandma = withId(family.value("relationship"), "status", "0");
        QCOMPARE(grandma.value("relation").toString(), QString("4"));
        QVERIFY(ok("POST", "parent/agreeFamilyMember", Parent,
                   {{"id", grandma.value("id")}, {"auditStatus", 1}}));
        QCOMPARE(withId(api.data("GET", "parent/getFamilyMembers", Parent, {{"childId", DemoChild}})
                            .toObject()
                            .value("relationship"),
                        "id", grandma.value("id").toString())
                     .value("status")
                     .toString(),
                 QString("1"));
    }
    void memberDeletionLeavesTheFamily() {
        const Api api(*m_server);
        const QJsonArray others =
            api.data("GET", "parent/getFamilyMembers", Parent, {{"childId", DemoChild}})
                .toObject()
                .value("relationship")
                .toArray();
        // The member with relation 3 is removed by its membership id.
        const QString grandpa = withId(others, "relation", "3").value("id").toString();
        QVERIFY(ok("POST", "parent/deleteFamilyMember", Parent, {{"id", grandpa}}));
        QVERIFY(!idsOf(api.data("GET", "parent/getFamilyMembers", Parent, {{"childId", DemoChild}})
                           .toObject()
                           .value("relationship"),
                       "id")
                     .contains(grandpa));
    }
    void childDeletionLeavesTheClass() {
        const Api api(*m_server);
        // The last child in the class list is deleted through another GET write, then must be gone
        // from the class info.
        const QString pupil =
            idsOf(api.data("GET", "class/getChildrenList", Teacher, {{"classId", DemoClass}}),
                  "childId")
                .last();
        QVERIFY(
            ok("GET", "School/deleteChild", Teacher, {{"childId", pupil}, {"classId", DemoClass}}));
        QVERIFY(!idsOf(api.data("GET", "class/getClassInfo", Teacher, {{"classId", DemoClass}})
                           .toObject()
                           .value("children"),
                       "childId")
                     .contains(pupil));
    }
    void classCreationAddsAndRenames() {
        const Api api(*m_server);
        // The entry without a classId creates a class; the one with DemoClass renames it. Six
        // classes plus one new gives seven.
        const QString classes =
            QJsonDocument(QJsonArray{QJsonObject{{"className", "托班"}, {"classGrade", "2026级"}},
                                     QJsonObject{{"className", "小一班（蓝天）"},
                                                 {"classGrade", "2026级"},
                                                 {"classId", DemoClass}}})
                .toJson();
        QVERIFY(ok("POST", "school/CreateClasses", Director, {{"classes", classes}}));
        const QJsonArray list =
            api.data("GET", "school/GetClasses", Director, {{"schoolId", "1"}}).toArray();
        QCOMPARE(list.size(), 7);
        QCOMPARE(withId(list, "className", "托班").value("classGrade").toString(),
                 QString("2026级"));
        QCOMPARE(withId(list, "classId", DemoClass).value("className").toString(),
                 QString("小一班（蓝天）"));
    }
    void classDeletionLeavesTheSchool() {
        const Api api(*m_server);
        // Removing class 16 leaves five of the six in both the class list and the school info.
        QVERIFY(ok("POST", "class/deleteClass", Director, {{"classId", "16"}}));
        QVERIFY(
            !idsOf(api.data("GET", "school/GetClasses", Director, {{"schoolId", "1"}}), "classId")
                 .contains("16"));
        QCOMPARE(api.data("GET", "school/GetSchoolInfo", Director)
                     .toObject()
                     .value("class")
                     .toArray()
                     .size(),
                 5);
    }
    void graduationShowsOnTheClass() {
        const Api api(*m_server);
        // Graduation marks the class with is_graduation "1".
        QVERIFY(ok("POST", "school/graduation", Director, {{"classId", "15"}}));
        QCOMPARE(api.data("GET", "class/getClassInfo", Director, {{"classId", "15"}})
                     .toObject()
                     .value("is_graduation")
                     .toString(),
                 QString("1"));
    }
    void personalInformationShowsOnTheUser() {
        const Api api(*m_server);
        // Name and address written through createUserInfo come back on the user.
        QVERIFY(ok("POST", "user/createUserInfo", Parent,
                   {{"userName", "张大伟"}, {"address", "北京市朝阳区"}}));
        const QJsonObject user = api.data("GET", "user/getUserInfo", Parent).toObject();
        QCOMPARE(user.value("name").toString(), QString("张大伟"));
        QCOMPARE(user.value("address").toString(), QString("北京市朝阳区"));
    }
    void pushSettingShowsInTheConfig() {
        const Api api(*m_server);
        // Switching push type 6 off leaves the others, here type 5, on.
        QVERIFY(ok("POST", "user/pushConfig", Parent, {{"type", 6}, {"isOpen", 0}}));
        // The push configuration is read with POST, as the app's endpoint list has it.
        const QJsonArray config = api.data("POST", "user/getPushConfig", Parent).toArray();
        QCOMPARE(withId(config, "type", "6").value("isOpen").toInt(), 0);
        QCOMPARE(withId(config, "type", "5").value("isOpen").toInt(), 1);
    }
    void messagesReadLeaveNoneUnread() {
        const Api api(*m_server);
        const auto unread = [&] {
            return withId(api.data("GET", "common/GetPushMessageList", Teacher,
                                   {{"index", 0}, {"pageCount", 20}}),
                          "is_read", "0");
        };
        QVERIFY(!unread().isEmpty());
        // A ReadPushMessage without fields marks every message of the caller read.
        QVERIFY(ok("POST", "common/ReadPushMessage", Teacher, {}));
        QVERIFY(unread().isEmpty());
    }
    void currentChildShowsOnTheUser() {
        const Api api(*m_server);
        const QJsonArray children = api.data("GET", "School/getUserChildList", Parent).toArray();
        // The demo parent has two children; the one not current is switched to.
        QCOMPARE(children.size(), 2);
        const QString sibling = withId(children, "is_current", "0").value("childId").toString();
        QVERIFY(ok("GET", "parent/switchCurrentChild", Parent, {{"childId", sibling}}));
        const QJsonObject user = api.data("GET", "user/getUserInfo", Parent).toObject();
        QCOMPARE(user.value("nowChildId").toString(), sibling);
        // The class name on the user follows the newly current child.
        QCOMPARE(user.value("className").toString(), QString("大一班"));
    }

    // New numbers walk each identity's way in, and land where the homes find them.
    void newUsersWalkTheirOnboarding() {
        const Api api(*m_server);
        // Director: school, classes, then the code for teachers.
        const QString director = registerUser(api, "13911110001", "0");
        QVERIFY(!director.isEmpty());
        // Registering a number already taken is refused with 1005, even with a valid code.
        QCOMPARE(api.code("POST", "user/reg", {},
                          {{"mobile", "13911110001"},
                           {"code", "12345"},
                           {"password", md5("x")},
                           {"identity", "0"}}),
                 1005);
        // The new account can log in through the app's handler with DemoPassword, which
        // registerUser set.
        QVERIFY(login("13911110001", DemoPassword).result().isValid());
        // A director without a school gets 1010 from the school info.
        QCOMPARE(api.code("GET", "school/GetSchoolInfo", director), 1010);
        const QString schoolId = api.data("POST", "school/CreateSchoolInfo", director,
                                          {{"schoolName", "彩虹幼儿园"},
                                           {"directorName", "周红"},
                                           {"isOpen", 1},
                                           {"provinceId", "2"},
                                           {"cityId", "52"},
                                           {"areaId", "503"}})
                                     .toObject()
                                     .value("schoolId")
                                     .toString();
        QVERIFY(!schoolId.isEmpty());
        QVERIFY(
            api.call("POST", "school/CreateClasses", director,
                     {{"classes", QJsonDocument(QJsonArray{QJsonObject{{"className", "小班"},
                                                                       {"classGrade", "2026级"}}})
                                      .toJson()}})
                .value("stateCode")
                .toInt(-1) == 0);
        const QJsonObject school = api.data("GET", "school/GetSchoolInfo", director).toObject();
        QCOMPARE(school.value("schoolName").toString(), QString("彩虹幼儿园"));
        QCOMPARE(school.value("class").toArray().size(), 1);
        const QString teacherCode = api.data("GET", "School/GetInviteCode", director)
                                        .toObject()
                                        .value("inviteCode")
                                        .toString();
        // The director's name on the user comes from the directorName given for the school.
        QCOMPARE(api.data("GET", "user/getUserInfo", director).toObject().value("name").toString(),
                 QString("周红"));

        // Teacher: information, the director's code, a class and a job, then approval.
        const QString teacher = registerUser(api, "13911110002", "1");
        QVERIFY(api.code("POST", "user/createUserInfo", teacher,
                         {{"userName", "吴老师"}, {"gender", "2"}}) == 0);
        // Invite codes are matched regardless of case: the lowercased code still finds the school.
        // No uid is sent.
        QCOMPARE(
            api.data("GET", "school/GetSchoolName", {}, {{"inviteCode", teacherCode.toLower()}})
                .toObject()
                .value("schoolId")
                .toString(),
            schoolId);
        const QString classId =
            api.data("GET", "school/GetClasses", teacher, {{"schoolId", schoolId}})
                .toArray()
                .first()
                .toObject()
                .value("classId")
                .toString();
        // The first job the school offers stands as the teacher's subject.
        const QString job = api.data("GET", "school/GetJobs", teacher, {{"schoolId", schoolId}})
                                .toArray()
                                .first()
                                .toObject()
                                .value("id")
                                .toString();
        QVERIFY(api.code("GET", "school/ReceiveInvitation", teacher,
                         {{"schoolId", schoolId}, {"classId", classId}, {"subjectId", job}}) == 0);
        // After joining, the teacher waits with auditStatus "0" until the director approves.
        QCOMPARE(
            api.data("GET", "user/getUserInfo", teacher).toObject().value("auditStatus").toString(),
            QString("0"));
        QVERIFY(api.code("POST", "master/updateTeacherReviewState", director,
                         {{"teacherId", teacher}, {"reviewState", 1}}) == 0);
        const QJsonObject placed = api.data("GET", "user/getUserInfo", teacher).toObject();
        QCOMPARE(placed.value("className").toString(), QString("小班"));
        QCOMPARE(placed.value("auditStatus").toString(), QString("1"));
        const QString classCode = api.data("GET", "School/GetInviteCode", teacher)
                                      .toObject()
                                      .value("inviteCode")
                                      .toString();
        // The teacher's invite code is the class code parents use, with '1' at index 2 as in the
        // demo data.
        QCOMPARE(classCode.at(2), QLatin1Char('1'));

        // Parent: information, the class code, a new child the teacher approves.
        const QString parent = registerUser(api, "13911110003", "2");
        QVERIFY(api.code("POST", "user/createUserInfo", parent, {{"userName", "郑爸爸"}}) == 0);
        // Looking up the class code names the class's teacher and gives the school and class the
        // parent then joins.
        const QJsonObject joined =
            api.data("GET", "school/GetClassTeacher", parent, {{"inviteCode", classCode}})
                .toObject();
        QCOMPARE(joined.value("name").toString(), QString("吴老师"));
        QVERIFY(api.code("POST", "parent/ReceiveInvite", parent,
                         {{"schoolId", joined.value("schoolId")},
                          {"classId", joined.value("classId")}}) == 0);
        // The birthday is sent in epoch seconds, and relation 1 is the parent's own.
        const QString child = api.data("POST", "child/createChildInfo", parent,
                                       {{"childName", "郑小米"},
                                        {"gender", "2"},
                                        {"birthday", 1640966400},
                                        {"relationId", "1"}})
                                  .toObject()
                                  .value("childId")
                                  .toString();
        QVERIFY(!child.isEmpty());
        // The first child a parent creates becomes the current child.
        QCOMPARE(
            api.data("GET", "user/getUserInfo", parent).toObject().value("nowChildId").toString(),
            child);
        // The new child stays in status "0" until a teacher of the class approves it.
        QCOMPARE(api.data("GET", "School/getChildInfo", parent, {{"childId", child}})
                     .toObject()
                     .value("status")
                     .toString(),
                 QString("0"));
        QVERIFY(api.code("GET", "child/updateChildReviewState", teacher,
                         {{"childId", child}, {"classId", classId}, {"reviewState", 1}}) == 0);
        QCOMPARE(api.data("GET", "School/getUserChildList", parent)
                     .toArray()
                     .first()
                     .toObject()
                     .value("status")
                     .toString(),
                 QString("1"));

        // A relative: the family code, a relation, then the first parent's approval.
        const QString familyCode =
            api.data("GET", "School/GetInviteCode", parent, {{"childId", child}})
                .toObject()
                .value("inviteCode")
                .toString();
        QCOMPARE(familyCode.at(2), QLatin1Char('2'));
        const QString grandma = registerUser(api, "13911110004", "2");
        QCOMPARE(
            api.data("GET", "parent/receiveParentInvite", grandma, {{"inviteCode", familyCode}})
                .toObject()
                .value("childName")
                .toString(),
            QString("郑小米"));
        // Parent/getRelation lists the relations already held for the child, here only the first
        // parent's "1".
        QCOMPARE(
            idsOf(api.data("GET", "Parent/getRelation", grandma, {{"childId", child}}), "relation"),
            QStringList{"1"});
        // Claiming a relation already taken is refused with 1020; relation 6 is free and accepted.
        QCOMPARE(api.code("POST", "parent/ComfirmChildRelation", grandma,
                          {{"inviteCode", familyCode}, {"relationId", "1"}, {"childId", child}}),
                 1020);
        QVERIFY(api.code("POST", "parent/ComfirmChildRelation", grandma,
                         {{"inviteCode", familyCode}, {"relationId", "6"}, {"childId", child}}) ==
                0);
        const QJsonObject seen =
            api.data("GET", "School/getChildInfo", grandma, {{"childId", child}}).toObject();
        // The relative waits with relationStatus "0" until the first parent agrees, and then reads
        // "1".
        QCOMPARE(seen.value("relationStatus").toString(), QString("0"));
        const QString member =
            withId(api.data("GET", "parent/getFamilyMembers", parent, {{"childId", child}})
                       .toObject()
                       .value("relationship"),
                   "uid", grandma)
                .value("id")
                .toString();
        QVERIFY(api.code("POST", "parent/agreeFamilyMember", parent,
                         {{"id", member}, {"auditStatus", 1}}) == 0);
        QCOMPARE(api.data("GET", "School/getChildInfo", grandma, {{"childId", child}})
                     .toObject()
                     .value("relationStatus")
                     .toString(),
                 QString("1"));
    }

    // A client can hold only so much of the sandbox: a head or body past its cap is answered
    // at once with the status naming it, and the rest is never kept.
    void refusesRequestsPastTheirCaps_data() {
        // The slot caps heads at 1024 bytes and bodies at 4096. A 2000-byte request line exceeds
        // the head cap, and so does a head that never ends, since it passes 1024 bytes with no
        // blank line. A Content-Length of 4097 is refused before any body arrives, and exactly
        // 4096 is accepted. A negative length is a bad request.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray longName(2000, 'a');
        QTest::newRow("long request line")
            << "GET /pictures/" + longName + ".png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
            << 431;
        QTest::newRow("head that never ends")
            << "GET /gate.php HTTP/1.1\r\nX-Filler: " + longName << 431;
        QTest::newRow("body announced past the cap")
            << QByteArray("POST /api/user/login HTTP/1.1\r\nContent-Length: 4097\r\n\r\n") << 413;
        // 16 MiB is actually sent, so the server must answer while the client is still sending.
        QTest::newRow("body sent past the cap")
            << QByteArray("POST /api/user/login HTTP/1.1\r\nContent-Length: 16777216\r\n\r\n") +
                   QByteArray(16 * 1024 * 1024, 'b')
            << 413;
        QTest::newRow("body within the cap")
            << QByteArray("GET /gate.php?version=3 HTTP/1.1\r\nContent-Length: 4096\r\n\r\n") +
                   QByteArray(4096, 'b')
            << 200;
        QTest::newRow("negative length")
            << QByteArray("POST /api/user/login HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
    }
    void refusesRequestsPastTheirCaps() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        SandboxServer::Options options;
        options.maxHeaderBytes = 1024;
        options.maxBodyBytes = 4096;
        startSandbox(options);
        // The plain client reads as soon as it can; the second one pushes the whole request first
        // and must still read the same status.
        QCOMPARE(rawStatus(m_server->port(), request), status);
        // A client that sends all before it reads gets the answer too, not a reset.
        QCOMPARE(statusAfterSendingAll(m_server->port(), request), status);
    }

    // Uploads stay until the sandbox stops: past the store's cap one is refused, and replacing a
    // photo under its key counts only the new one.
    void capsWhatUploadsKeep() {
        // Store cap of 100 000 bytes. a.jpg at 60 000 fits. b.jpg would bring the total to 120 000
        // and is refused with 507. Replacing a.jpg with 90 000 counts only the new copy, 90 000
        // against the cap, so it fits.
        SandboxServer::Options options;
        options.maxStoredBytes = 100 * 1000;
        startSandbox(options);
        const quint16 port = m_server->port();
        QCOMPARE(rawStatus(port, uploadRequest("a.jpg", QByteArray(60 * 1000, 'a'))), 200);
        QCOMPARE(rawStatus(port, uploadRequest("b.jpg", QByteArray(60 * 1000, 'b'))), 507);
        QCOMPARE(rawStatus(port, uploadRequest("a.jpg", QByteArray(90 * 1000, 'c'))), 200);
        // The replacement is what is served, and the refused upload left nothing behind.
        QCOMPARE(fetch("GET", m_server->baseUrl() + "bucket/a.jpg").body,
                 QByteArray(90 * 1000, 'c'));
        QCOMPARE(fetch("GET", m_server->baseUrl() + "bucket/b.jpg").status, 404);
    }

    // However many photos are uploaded, what the sandbox holds of them in memory stays within
    // its share: the newest are kept there, the others on disk. Twelve photos of 15 MB are each
    // answered 200, the first of them is still read back whole from disk, and the last from
    // memory.
    void keepsUploadsInMemoryWithinTheirShare() {
        // ctest runs this and the next as a test of their own (tests/CMakeLists.txt), so that
        // each part stays well under its time limit; by hand, all run.
        if (qEnvironmentVariable("SPW_SANDBOX_UPLOADS") == QStringLiteral("apart"))
            QSKIP("ctest runs it as sandbox/uploads");
        // 12 photos of 15 MiB are 180 MiB in all, checked against the default options that init's
        // server uses.
        constexpr int Photos = 12;
        constexpr qint64 PhotoBytes = 15 * 1024 * 1024;
        const SandboxServer::Options options;
        const quint16 port = m_server->port();
        const auto photo = [](int i) { return QByteArray(PhotoBytes, char('a' + i)); };
        const auto key = [](int i) { return QStringLiteral("Sproutway_1_%1.jpg").arg(i); };
        for (int i = 0; i < Photos; ++i) {
            QCOMPARE(rawStatus(port, uploadRequest(key(i), photo(i))), 200);
            // The memory share is checked after every upload, not only at the end.
            QVERIFY2(m_server->storage().memoryBytes <= options.maxStoredMemoryBytes,
                     qPrintable(QString::number(i)));
        }
        const HttpServer::Storage stored = m_server->storage();
        QCOMPARE(stored.objects, Photos);
        // At least everything that memory cannot hold must have gone to disk, and the two stores
        // together stay within the overall cap.
        QVERIFY(stored.diskBytes >= Photos * PhotoBytes - options.maxStoredMemoryBytes);
        QVERIFY(stored.memoryBytes + stored.diskBytes <= options.maxStoredBytes);
        // The first photo, read from disk, and the last, read from memory, must both come back
        // byte for byte after the header's blank line.
        for (const int i : {0, Photos - 1}) {
            const QByteArray reply =
                rawReply(port, "GET /bucket/" + key(i).toUtf8() + " HTTP/1.1\r\n\r\n");
            QVERIFY2(reply.startsWith("HTTP/1.1 200 "), reply.left(100).constData());
            QVERIFY2(reply.mid(reply.indexOf("\r\n\r\n") + 4) == photo(i),
                     qPrintable(QString::number(i)));
        }
    }

    // The sandbox as scripts/run starts and stops it: the folder where it keeps the uploads that
    // memory does not hold goes when it is asked to stop.
    void takesItsUploadsAlongWhenStopped() {
        if (qEnvironmentVariable("SPW_SANDBOX_UPLOADS") == QStringLiteral("apart"))
            QSKIP("ctest runs it as sandbox/uploads");
        // The folder count before any upload is the baseline that must return once the program
        // stops.
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        QProcess sandbox;
        const quint16 port =
            runSandbox(sandbox, temporary.path(), temporary.filePath(QStringLiteral("port")));
        QVERIFY(port != 0);
        const auto folders = [&temporary] {
            return QDir(temporary.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        };
        const QStringList before = folders();
        // Past the memory's share together, so that the first goes to disk.
        const qint64 photoBytes = SandboxServer::Options().maxStoredMemoryBytes * 3 / 8;
        for (const QString& key :
             {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")})
            QCOMPARE(rawStatus(port, uploadRequest(key, QByteArray(photoBytes, 'p'))), 200);
        QCOMPARE(folders().size(), before.size() + 1);

        // terminate() sends SIGTERM. The program must exit normally with code 0 and remove its
        // folder on the way out.
        sandbox.terminate();
        QVERIFY(sandbox.waitForFinished(60000));
        QCOMPARE(sandbox.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sandbox.exitCode(), 0);
        QCOMPARE(folders(), before);
    }

    // A sandbox killed outright cannot take its folder of uploads along: the next start removes
    // it, while the folder of a sandbox still running stays and serves its photos. Nothing else
    // goes: not a folder of the store's name that holds no lock (one being made), nor one reached
    // by a link, however much it looks like a leftover.
    void theNextStartRemovesAKilledSandboxsUploads() {
        if (qEnvironmentVariable("SPW_SANDBOX_UPLOADS") == QStringLiteral("apart"))
            QSKIP("ctest runs it as sandbox/leftovers");
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        // Hidden folders are listed so lock-holding folders are seen; symlinks are left out so the
        // link decoy is never taken for a folder.
        const auto folders = [&temporary] {
            return QDir(temporary.path())
                .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        };
        // Past the memory's share together, so that the first goes to disk.
        const QByteArray photo(SandboxServer::Options().maxStoredMemoryBytes * 3 / 8, 'p');
        QProcess killed;
        QProcess running;
        QStringList made;
        quint16 runningPort = 0;
        // Two sandboxes share one temporary folder, with port files named "0" and "1". Each one's
        // upload folder is found as the single entry that appeared during its uploads.
        for (QProcess* sandbox : {&killed, &running}) {
            const quint16 port = runSandbox(*sandbox, temporary.path(),
                                            temporary.filePath(QString::number(made.size())));
            QVERIFY(port != 0);
            const QStringList before = folders();
            for (const QString& key :
                 {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")})
                QCOMPARE(rawStatus(port, uploadRequest(key, photo)), 200);
            QStringList after = folders();
            for (const QString& folder : before)
                after.removeOne(folder);
            QCOMPARE(after.size(), 1);
            made.append(temporary.filePath(after.first()));
            runningPort = port;
        }
        // SIGKILL gives the process no chance to clean up, so its folder must still exist
        // afterwards.
        QVERIFY(::kill(pid_t(killed.processId()), SIGKILL) == 0);
        QVERIFY(killed.waitForFinished(60000));
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo(made.first()).isDir());

        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // Decoys the next start must leave alone: a folder outside `temporary` holding a ".lock"
        // and a "1", and a folder of the store's naming under `temporary` holding both until its
        // ".lock" is removed, so it has no lock.
        const QStringList others{QStringLiteral(".lock"), QStringLiteral("1")};
        const QString making = temporary.filePath(QStringLiteral("sproutway-uploads-making"));
        QVERIFY(QDir().mkdir(making));
        for (const QString& folder : {elsewhere.path(), making}) {
            for (const QString& name : others)
                QVERIFY(QFile(folder + QLatin1Char('/') + name).open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::remove(making + QStringLiteral("/.lock")));
        // A link of the store's naming inside `temporary` that points at the outside folder.
        const QString link = temporary.filePath(QStringLiteral("sproutway-uploads-link00"));
        QVERIFY(QFile::link(elsewhere.path(), link));
        {
            // The in-process sandbox started here must look in `temporary`, so TMPDIR is switched
            // for the start and the guard restores it even if the start fails.
            const QByteArray temporaryBefore = qgetenv("TMPDIR");
            const auto restore = qScopeGuard([&] { qputenv("TMPDIR", temporaryBefore); });
            qputenv("TMPDIR", QFile::encodeName(temporary.path()));
            startSandbox();
        }
        // The killed sandbox's folder is gone, while the running one's stays, and its first photo,
        // kept on disk, is still served whole.
        QVERIFY(!QFileInfo::exists(made.first()));
        QVERIFY(QFileInfo(made.last()).isDir());
        const QByteArray kept = rawReply(runningPort, "GET /bucket/a.jpg HTTP/1.1\r\n\r\n");
        QVERIFY2(kept.mid(kept.indexOf("\r\n\r\n") + 4) == photo, kept.left(100).constData());
        // The lockless folder keeps its file, the link stays a link, and nothing behind it is
        // touched.
        QVERIFY(QFileInfo::exists(making + QStringLiteral("/1")));
        QVERIFY(QFileInfo(link).isSymLink());
        for (const QString& name : others)
            QVERIFY2(QFileInfo::exists(elsewhere.filePath(name)), qPrintable(name));

        // Stopping the running sandbox normally removes its own folder.
        running.terminate();
        QVERIFY(running.waitForFinished(60000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QVERIFY(!QFileInfo::exists(made.last()));
    }

    // A connection that says nothing, or stops halfway through its head, is closed after the
    // idle time; one that keeps sending is answered.
    void closesIdleConnections() {
        // 100 ms of idleness closes a connection. One socket sends nothing; the other sends only a
        // request line, never the blank line that ends the head.
        SandboxServer::Options options;
        options.idleTimeoutMs = 100;
        startSandbox(options);
        QTcpSocket silent;
        QTcpSocket halfway;
        for (QTcpSocket* socket : {&silent, &halfway}) {
            socket->connectToHost(QHostAddress::LocalHost, m_server->port());
            QVERIFY(socket->waitForConnected(5000));
        }
        halfway.write("GET /gate.php?version=3 HTTP/1.1\r\n");
        QTRY_COMPARE(silent.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(halfway.state(), QAbstractSocket::UnconnectedState);
        // The silent connection is closed without any reply bytes.
        QVERIFY(silent.readAll().isEmpty());
        // The server still answers a whole request after closing the idle ones.
        QCOMPARE(rawStatus(m_server->port(), "GET /gate.php?version=3 HTTP/1.1\r\n\r\n"), 200);
    }

    // Past the connection limit a newcomer takes another's place by the rule of
    // HttpServer::Limits: here a silent connection's before that of one halfway through its
    // head, and none while every open connection waits on the server's answer, when it is told
    // 503 until one of them closes.
    void limitsOpenConnections() {
        // Three connections fill the limit. The fourth must evict one, and the rule picks a silent
        // connection over one that has sent part of its head.
        SandboxServer::Options options;
        options.maxConnections = 3;
        startSandbox(options);
        const QByteArray gate = "GET /gate.php?version=3 HTTP/1.1\r\n\r\n";
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 3; ++i) {
            silent.push_back(std::make_unique<QTcpSocket>());
            silent.back()->connectToHost(QHostAddress::LocalHost, m_server->port());
            QVERIFY(silent.back()->waitForConnected(30000));
        }
        // Halfway, the oldest: it has moved since the others opened.
        silent.front()->write("GET /gate.php?version=3 HTTP/1.1\r\n");
        QVERIFY(silent.front()->waitForBytesWritten(30000));
        // The fourth request is answered. silent.at(1), the oldest connection that never sent
        // anything, is closed; the halfway one and the newer silent one stay.
        QCOMPARE(rawStatus(m_server->port(), gate), 200);
        QTRY_COMPARE(silent.at(1)->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(silent.front()->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(silent.at(2)->state(), QAbstractSocket::ConnectedState);

        // A fixture server that holds its replies, with a limit of two, so both open connections
        // wait on the server and none can be evicted.
        FixtureServer server;
        FixtureServer::Limits limits;
        limits.maxConnections = 2;
        server.setLimits(limits);
        FixtureReply held = FixtureServer::json("{}");
        held.hold = true;
        server.setReply("GET", "/held", held);
        std::vector<std::unique_ptr<QTcpSocket>> waiting;
        for (int i = 0; i < 2; ++i) {
            waiting.push_back(std::make_unique<QTcpSocket>());
            waiting.back()->connectToHost(QHostAddress::LocalHost, server.port());
            QVERIFY(waiting.back()->waitForConnected(30000));
            waiting.back()->write("GET /held HTTP/1.1\r\n\r\n");
        }
        QTRY_COMPARE(server.heldCount(), 2);
        // With every connection waiting on the server, the newcomer gets 503, by both client
        // styles and even when it is sending a 16 MiB body.
        QCOMPARE(rawStatus(server.port(), gate), 503);
        // Told once its request's head is in, a client still sending a body reads the 503 too.
        QCOMPARE(statusAfterSendingAll(server.port(), gate), 503);
        QCOMPARE(statusAfterSendingAll(server.port(),
                                       "POST /held HTTP/1.1\r\nContent-Length: 16777216\r\n\r\n" +
                                           QByteArray(16 * 1024 * 1024, 'b')),
                 503);
        // Releasing one held reply lets that connection finish, after which a new request fits
        // again.
        server.releaseHeld(1);
        // The server learns of the close on its own thread: asked again until it has.
        QTRY_COMPARE(rawStatus(server.port(), gate), 200);
    }

    // A head must be whole within its deadline however the client paces it, or the connection
    // is answered 408 and closed, idle or not.
    void headMustBeWholeWithinItsDeadline() {
        // A 300 ms head deadline with a 10-minute idle time, so only the deadline can close this
        // connection.
        SandboxServer::Options options;
        options.headDeadlineMs = 300;
        options.idleTimeoutMs = 10 * 60 * 1000;
        startSandbox(options);
        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(slow.waitForConnected(30000));
        slow.write("GET /gate.php?version=3 HTTP/1.1\r\n");
        // The connection is answered 408 and then closed once its incomplete head misses the
        // deadline.
        QTRY_COMPARE_WITH_TIMEOUT(slow.state(), QAbstractSocket::UnconnectedState, 30000);
        QVERIFY2(slow.readAll().startsWith("HTTP/1.1 408 "), "no 408");
    }

    // Bodies received at once are bounded for all clients together: past it a request is
    // answered 503 at once; once the body before it is whole, the next is taken.
    void boundsTheBodiesReceivedAtOnce() {
        // At most 5000 body bytes may be pending across all connections. The first request
        // announces 3000 and sends only 1000, so another 3000 would make 6000.
        SandboxServer::Options options;
        options.maxPendingBodyBytes = 5000;
        startSandbox(options);
        const QByteArray head = "GET /gate.php?version=3 HTTP/1.1\r\nContent-Length: 3000\r\n\r\n";
        QTcpSocket first;
        first.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(first.waitForConnected(30000));
        // The second request on the next line is retried until the server has read this head;
        // before then its body is not yet counted and the second fits.
        first.write(head + QByteArray(1000, 'a'));
        // Until the server has read the first head, a second body still fits.
        QTRY_COMPARE(rawStatus(m_server->port(), head + QByteArray(3000, 'b')), 503);
        // Completing the first body releases its 3000 bytes. The first request is answered 200,
        // and a second request announcing 3000 is taken.
        first.write(QByteArray(2000, 'a'));
        QTRY_COMPARE_WITH_TIMEOUT(first.state(), QAbstractSocket::UnconnectedState, 30000);
        QVERIFY(first.readAll().startsWith("HTTP/1.1 200 "));
        QCOMPARE(rawStatus(m_server->port(), head + QByteArray(3000, 'b')), 200);
    }

    // What the sandbox keeps of its traffic is bounded: the log of answers keeps the latest,
    // and drawn pictures are kept up to their budget and still served past it.
    void boundsWhatItKeepsOfItsTraffic() {
        SandboxServer::Options options;
        // The answer log keeps two entries, so of the requests to a, b and c only the last two
        // remain, in order.
        options.maxAnswers = 2;
        startSandbox(options);
        // These paths are unknown endpoints, but each answer is logged all the same.
        for (const char* endpoint : {"a", "b", "c"})
            fetch("GET", m_server->baseUrl() + "api/" + endpoint);
        QStringList answered;
        for (const SandboxServer::Answer& answer : m_server->answers())
            answered.append(answer.endpoint);
        QCOMPARE(answered, (QStringList{"b", "c"}));

        // A picture store with a 256 KiB budget. Eight 800x600 pictures are drawn; each must come
        // out non-empty, even past the budget, while the bytes kept never exceed it.
        constexpr qint64 Budget = 256 * 1024;
        DemoPictures pictures(Budget);
        for (int i = 0; i < 8; ++i) {
            const QString name = QString("photo-%1-800x600.png").arg(i);
            QVERIFY(!pictures.png(name).isEmpty());
            QVERIFY2(pictures.drawnBytes() <= Budget, qPrintable(QString::number(i)));
        }
        QVERIFY(pictures.drawnBytes() > 0);
    }

    // What scripts/run points the app at besides the gateway: the object store for photos, read
    // back from its bucket, and the map service's weather.
    void playsTheOutsideServices() {
        // The settings object is shared. The two keys are saved, pointed at the sandbox, and
        // restored at the end.
        DeploymentSettings& settings = DeploymentSettings::instance();
        const QVariantMap saved{{"storage/uploadHost", settings.value("storage/uploadHost")},
                                {"weather/address", settings.value("weather/address")}};
        settings.setValue("storage/uploadHost", m_server->baseUrl() + "upload");
        settings.setValue("weather/address", m_server->baseUrl());
        const QByteArray jpeg("\xFF\xD8\xFF\xE0 a photo");
        int status = 0;
        // Uploads through the app's uploader with the sandbox's token. The callback's code must
        // reach 200, and the object must then be served back byte for byte as image/jpeg from the
        // bucket.
        ObjectStoreUploader::putData(
            jpeg, "Sproutway_1_ab.jpg", SandboxServer::UploadToken,
            [&](int code, const QString&, const QJsonValue&) { status = code; });
        QTRY_COMPARE(status, 200);
        const Fetched stored = fetch("GET", m_server->baseUrl() + "bucket/Sproutway_1_ab.jpg");
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.body, jpeg);
        QCOMPARE(stored.contentType, QByteArray("image/jpeg"));

        std::optional<WeatherQuery::Weather> weather;
        QObject context;
        bool answered = false;
        // The weather query goes to the sandbox through weather/address. The answer must carry a
        // weather text and a temperature ending in ℃.
        WeatherQuery::fetch(Coordinate{39.9, 116.4}, &context,
                            [&](const std::optional<WeatherQuery::Weather>& w) {
                                weather = w;
                                answered = true;
                            });
        QTRY_VERIFY(answered);
        QVERIFY(weather && !weather->weather.isEmpty() && weather->temperature.endsWith("℃"));
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            settings.setValue(it.key(), it.value());
    }
};

// Creates the application object QTest needs and runs every slot. The moc include supplies the
// Q_OBJECT code for this class, which is declared in a source file.
QTEST_MAIN(SandboxTest)
#include "tst_sandbox.moc"
