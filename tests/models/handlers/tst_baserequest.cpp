/*
 * Qt Test suite that runs request handlers through the shared session against a local fixture
 * server and checks what reaches the caller and the server. Each test sets fixture replies for the
 * gateway lookup (/gate.php) and the API path. It then builds a ProbeHandler through probe(),
 * which gives it a path and parameters and attaches a CompletionRecorder. The handler is queued
 * with SPWSession::sharedInstance()->addHandler, and the test waits on the recorder before reading
 * the result, error, server hits or captured log lines. Each test function and each data row gets
 * a fresh FixtureEnvironment, while the base API address is read through the static
 * SPWBaseHandler::baseAPIURL().
 */
#include "models/SPWClassInfo.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureEnvironment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Minimal handler for the tests: it can set a path and parameters directly, store an error before
// it is queued, and run one setup written the way endpoint classes write theirs.
class ProbeHandler : public SPWBaseHandler {
public:
    // With std::nullopt the request carries no parameters of its own, which the logged-out
    // empty-query check in commonParametersReplaceOwnOnes relies on.
    void setup(const QString& path, const std::optional<QVariantMap>& params = std::nullopt) {
        setPath(path);
        setParams(params);
    }
    // Stores the error before the handler is queued, so the session has to complete it without
    // sending anything.
    void refuse(const QString& message) {
        setError(SPW_invalidArgumentErrorWithLocalizedMSG(message));
    }
    // A setup method as endpoint classes write them.
    void setupProbe(const std::optional<QString>& classID) {
        // When the classId value fails the builder's check, the text given to done() becomes the
        // handler's error and is logged. refusedSetupLogsWhereTheSetupIs expects that log line to
        // name this method and this file.
        SPWRequestSetup(*this, QStringLiteral("probe"))
            .valid(QStringLiteral("classId"), classID)
            .done(QStringLiteral("classID wrong:%1").arg(SPWRequestSetup::describe(classID)));
    }
};

// Attaches the recorder before the handler is returned, so the completion cannot come before
// anyone listens. The relative path "probe" is sent as /api/probe once the API address is known.
std::shared_ptr<ProbeHandler> probe(const QString& path, CompletionRecorder& recorder,
                                    const std::optional<QVariantMap>& params = std::nullopt) {
    auto handler = std::make_shared<ProbeHandler>();
    handler->setup(path, params);
    recorder.attach(*handler);
    return handler;
}
} // namespace

// Holds one fixture environment per test, which provides the server, the gateway setting and the
// hit counts.
class BaseRequestTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureEnvironment> m_world;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so replies, held requests
    // and hit counts never carry over from one row to the next.
    void init() { m_world = std::make_unique<FixtureEnvironment>(); }
    // Tears the fixture down after each function or row, which ends whatever it still holds.
    void cleanup() { m_world.reset(); }

    // Each row is one raw reply (status, content type, body) plus the outcome the caller should
    // see; a message of "*" means only the domain and code are compared.
    void envelope_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expectedData"); // compact JSON of the result, "" for nothing
        QTest::addColumn<QString>("domain");       // "" for no error
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QByteArray json = "application/json";
        const QString server = "SERVER_ERROR_DOMAIN";
        // The null inside the array is dropped on the way to the caller, so [1,null,2] arrives as
        // [1,2].
        QTest::newRow("success hands on data")
            << 200 << json << QByteArray(R"({"stateCode":0,"data":{"a":[1,null,2]}})")
            << R"({"a":[1,2]})"
            << "" << 0 << "";
        // A stateCode given as text is read as a number, so "0" counts as success just like 0.
        QTest::newRow("stateCode as text 0")
            << 200 << json << QByteArray(R"({"stateCode":"0","data":"x"})") << R"("x")"
            << "" << 0 << "";
        // Text with no digits reads as code 0, so "abc" is a success and data 1 is handed on.
        QTest::newRow("stateCode text without digits is 0")
            << 200 << json << QByteArray(R"({"stateCode":"abc","data":1})") << "1"
            << "" << 0 << "";
        // A null data field gives an invalid result with no error, not a JSON null.
        QTest::newRow("null data gives nothing")
            << 200 << json << QByteArray(R"({"stateCode":0,"data":null})") << ""
            << "" << 0 << "";
        // With no stateCode the reply is a server error with code 0, and errorMsg becomes the
        // message.
        QTest::newRow("no stateCode, errorMsg")
            << 200 << json << QByteArray(R"({"errorMsg":"坏了"})") << "" << server << 0 << "坏了";
        // When neither stateCode nor errorMsg is present, the code falls to -1 and the generic
        // message is used.
        QTest::newRow("no stateCode, no errorMsg")
            << 200 << json << QByteArray(R"({"data":1})") << "" << server << -1 << "未知错误";
        // Code 1001 takes its fixed message from the table, blank included, and the reply's
        // errorMsg is ignored.
        QTest::newRow("1001 keeps its leading blank")
            << 200 << json << QByteArray(R"({"stateCode":1001,"errorMsg":"ignored"})") << ""
            << server << 1001 << " 参数验证失败";
        // The text code "1021" is looked up in the same table as a numeric one, and the table's
        // text is the message.
        QTest::newRow("table beats errorMsg")
            << 200 << json << QByteArray(R"({"stateCode":"1021"})") << "" << server << 1021
            << "您已经请过假了";
        // A code missing from the table keeps its number, and the message comes from errorMsg.
        QTest::newRow("unknown code with errorMsg")
            << 200 << json << QByteArray(R"({"stateCode":1030,"errorMsg":"自定义"})") << ""
            << server << 1030 << "自定义";
        // Without a usable errorMsg an unknown code is not kept: 1030 becomes -1 with the generic
        // message.
        QTest::newRow("unknown code without errorMsg")
            << 200 << json << QByteArray(R"({"stateCode":1030})") << "" << server << -1
            << "未知错误";
        // An empty errorMsg counts as none, so this row ends like the previous one.
        QTest::newRow("unknown code with empty errorMsg")
            << 200 << json << QByteArray(R"({"stateCode":1030,"errorMsg":""})") << "" << server
            << -1 << "未知错误";
        // A list is not a code, so even with errorMsg "列表" and data present, the result is -1 and
        // the generic message.
        QTest::newRow("stateCode as a list is no code")
            << 200 << json << QByteArray(R"({"stateCode":[0],"errorMsg":"列表","data":1})") << ""
            << server << -1 << "未知错误";
        // An object holding a code field is not a code either, and its data is not handed on.
        QTest::newRow("stateCode as an object is no code")
            << 200 << json << QByteArray(R"({"stateCode":{"code":0},"data":1})") << "" << server
            << -1 << "未知错误";
        // The three byte-order-mark bytes are skipped before parsing, so the reply reads as a
        // normal success.
        QTest::newRow("byte-order mark before the reply")
            << 200 << json
            << QByteArray("\xEF\xBB\xBF"
                          R"({"stateCode":0,"data":"x"})")
            << R"("x")"
            << "" << 0 << "";
        // A top-level array is valid JSON but has no envelope, so it fails as an unknown server
        // error, not as a transfer error.
        QTest::newRow("array reply")
            << 200 << json << QByteArray("[1,2]") << "" << server << -1 << "未知错误";
        // text/html is accepted as a content type here; the failure comes from the bare string
        // having no envelope.
        QTest::newRow("bare string reply")
            << 200 << QByteArray("text/html") << QByteArray(R"("hello")") << "" << server << -1
            << "未知错误";
        // A bare number that parses as a double is still not an envelope.
        QTest::newRow("bare huge number")
            << 200 << json << QByteArray("1e300") << "" << server << -1 << "未知错误";
        // 9.3e18 is above the int range, so the code is clamped to INT_MAX while errorMsg "x" is
        // still used.
        QTest::newRow("huge stateCode")
            << 200 << json << QByteArray(R"({"stateCode":9.3e18,"errorMsg":"x"})") << "" << server
            << int(INT_MAX) << "x";
        // An empty body with an accepted content type reaches the envelope check and fails there.
        QTest::newRow("empty body")
            << 200 << QByteArray("text/plain") << QByteArray() << "" << server << -1 << "未知错误";
        // A 404 fails before the body is read, with -1011 in the transfer domain, even though the
        // body says success.
        QTest::newRow("not found is a transfer error")
            << 404 << json << QByteArray(R"({"stateCode":0})") << ""
            << "ResponseSerializationErrorDomain" << -1011 << "*";
        // An image content type is refused as -1016 before parsing, whatever the body holds.
        QTest::newRow("wrong content type is a transfer error")
            << 200 << QByteArray("image/png") << QByteArray(R"({"stateCode":0})") << ""
            << "ResponseSerializationErrorDomain" << -1016 << "*";
        // The message a screen toasts names the type only when there is one.
        QTest::newRow("body without a content type")
            << 200 << QByteArray() << QByteArray(R"({"stateCode":0})") << ""
            << "ResponseSerializationErrorDomain" << -1016 << "请求失败：无法识别的回复类型。";
    }
    // Serves the row's reply at /api/probe, sends one probe, and checks the outcome field by field
    // against the row.
    void envelope() {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expectedData);
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(QString, message);

        FixtureReply reply;
        reply.status = status;
        reply.contentType = contentType;
        reply.body = body;
        m_world->server().setReply("GET", "/api/probe", reply);
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("probe", recorder));
        QVERIFY(recorder.wait());
        // Every outcome in the table, including the transfer errors, has to reach the recorder on
        // the main thread.
        QVERIFY(recorder.calledOnMainThread());
        // An empty expectedData means the result QVariant is invalid; a present empty value would
        // not pass this check.
        if (expectedData.isEmpty())
            QVERIFY(!recorder.result().isValid());
        else
            QCOMPARE(QString::fromUtf8(Json::compact(recorder.jsonResult())), expectedData);
        if (domain.isEmpty()) {
            QVERIFY2(!recorder.error(),
                     qPrintable(recorder.error() ? recorder.error()->description() : QString()));
        } else {
            QVERIFY(recorder.error());
            QCOMPARE(recorder.error()->domain(), domain);
            QCOMPARE(recorder.error()->code(), code);
            if (message != "*")
                QCOMPARE(recorder.error()->localizedDescription(), message);
        }
        // Lets the row end only once the handler queue has no operation left executing.
        QTRY_COMPARE(SPWSession::sharedInstance()->handlerQueue().executingCount(), 0);
    }

    // The gateway answers after 200 ms, so all four requests are queued while the one lookup is
    // still under way.
    void fourRequestsShareOneGatewayLookup() {
        FixtureReply slowGateway = FixtureServer::json(
            QJsonDocument(QJsonObject{{"stateCode", 0}, {"url", m_world->server().apiUrl()}})
                .toJson());
        slowGateway.delayMs = 200; // the others must wait on the lock meanwhile
        m_world->server().setReply("GET", "/gate.php", slowGateway);
        m_world->server().setReply("GET", "/api/probe", FixtureServer::envelope(0, QJsonValue(1)));
        QList<std::shared_ptr<CompletionRecorder>> recorders;
        for (int i = 0; i < 4; ++i) {
            recorders.append(std::make_shared<CompletionRecorder>());
            SPWSession::sharedInstance()->addHandler(probe("probe", *recorders.last()));
        }
        for (auto& r : recorders) {
            QVERIFY(r->wait());
            QVERIFY(!r->error());
        }
        // Only one lookup took place; the other three requests used its answer instead of asking
        // again.
        QCOMPARE(m_world->server().hits("GET", "/gate.php"), 1);
        QCOMPARE(m_world->server().hits("GET", "/api/probe"), 4);
        // The first request the server recorded is the lookup, which shows no probe left before
        // the address was known, and the lookup sends version=3.
        const auto gateway = m_world->server().requests().first();
        QCOMPARE(gateway.path, QStringLiteral("/gate.php"));
        QCOMPARE(gateway.query.value("version"), QStringLiteral("3"));
        QCOMPARE(SPWBaseHandler::baseAPIURL(), m_world->server().apiUrl());
    }

    // A session closed while its requests wait on the gateway: the lookup under way stops, and
    // the requests behind it fail at once on the closing session instead of asking again
    // through another one.
    void sessionClosedDuringTheGatewayLookupStopsItsRequests() {
        // hold keeps the gateway reply unanswered, so the lookup stays under way until the session
        // is closed.
        FixtureReply held = FixtureServer::json(
            QJsonDocument(QJsonObject{{"stateCode", 0}, {"url", m_world->server().apiUrl()}})
                .toJson());
        held.hold = true;
        m_world->server().setReply("GET", "/gate.php", held);
        QList<std::shared_ptr<CompletionRecorder>> recorders;
        for (int i = 0; i < 4; ++i) {
            recorders.append(std::make_shared<CompletionRecorder>());
            SPWSession::sharedInstance()->addHandler(probe("probe", *recorders.last()));
        }
        // Waits until the lookup has actually reached the server before the session is closed.
        QTRY_COMPARE(m_world->server().heldCount(), 1);
        // Closing the shared session while it waits must not lead to a second lookup or to any
        // probe request.
        SPWSession::resetSharedInstance();
        QCOMPARE(m_world->server().hits("GET", "/gate.php"), 1);
        QCOMPARE(m_world->server().hits("GET", "/api/probe"), 0);
    }

    // The queued answer with an empty url serves only the first lookup; the next lookup gets a
    // usable address.
    void badGatewayAnswerFailsOnlyItsRequest() {
        m_world->server().queueReplies("GET", "/gate.php",
                                       {FixtureServer::json(R"({"stateCode":0,"url":""})")});
        m_world->server().setReply("GET", "/api/probe", FixtureServer::envelope(0, QJsonValue(1)));
        CompletionRecorder first;
        SPWSession::sharedInstance()->addHandler(probe("probe", first));
        QVERIFY(first.wait());
        QVERIFY(first.calledOnMainThread());
        // An empty address is refused with code 1015 and no probe is sent.
        QCOMPARE(first.error()->code(), 1015);
        QVERIFY(first.error()->localizedDescription().startsWith("Base API URL wrong:"));
        QCOMPARE(m_world->server().hits("GET", "/api/probe"), 0);

        CompletionRecorder second;
        SPWSession::sharedInstance()->addHandler(probe("probe", second));
        QVERIFY(second.wait());
        QVERIFY(!second.error());
        // The refused answer was not kept: the second request looked the gateway up again and
        // succeeded.
        QCOMPARE(m_world->server().hits("GET", "/gate.php"), 2);
    }

    // Two separate refusals are checked. Plain http to a non-loopback host is refused when it
    // comes back as the API address, and also when it is set as the gateway address.
    void gatewayAnswerMustBeSecureOrLoopback() {
        m_world->server().setReply(
            "GET", "/gate.php",
            FixtureServer::json("{\"stateCode\":0,\"url\":\"http://api.example.com/\"}"));
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("probe", recorder));
        QVERIFY(recorder.wait());
        // The refused address is not stored, so baseAPIURL stays empty.
        QCOMPARE(recorder.error()->code(), 1015);
        QVERIFY(SPWBaseHandler::baseAPIURL().isEmpty());

        // With the gateway itself on plain http to a non-loopback host, the lookup fails with
        // -1022, a different code from the refused-answer case.
        m_world->environment().pointGatewayAt("http://gate.example.com/");
        CompletionRecorder insecure;
        SPWSession::sharedInstance()->addHandler(probe("probe", insecure));
        QVERIFY(insecure.wait());
        QCOMPARE(insecure.error()->code(), -1022);
    }

    // The rule applies to the address actually sent: a "url" that does not end its host part
    // would carry every path onto another host, so it is refused like a missing one.
    void apiAddressMustKeepItsHost_data() {
        // Rows without %1 pass through arg unchanged.
        QTest::addColumn<QString>("url");      // %1: the fixture's port
        QTest::addColumn<QString>("sentPath"); // "" when refused
        QTest::newRow("localhost without separator") << "http://localhost"
                                                     << "";
        QTest::newRow("port without separator") << "http://127.0.0.1:%1"
                                                << "";
        QTest::newRow("https without separator") << "https://api.example.com"
                                                 << "";
        QTest::newRow("user part hides the host") << "http://127.0.0.1@0.0.0.0:%1/"
                                                  << "";
        // Paths are appended without a separator, so an address ending in /v3 sends "probe" to
        // /v3probe.
        QTest::newRow("path without separator") << "http://127.0.0.1:%1/v3"
                                                << "/v3probe";
        // The "?" ends the host part, so the address is accepted; the request is expected at path
        // "/".
        QTest::newRow("query ends the host") << "http://127.0.0.1:%1?r="
                                             << "/";
    }
    // For refused rows no API path is served, and only the lookup should have reached the server.
    void apiAddressMustKeepItsHost() {
        QFETCH(QString, url);
        QFETCH(QString, sentPath);
        const QString address = url.arg(m_world->server().port());
        m_world->server().setReply(
            "GET", "/gate.php",
            FixtureServer::json(QJsonDocument(QJsonObject{{"stateCode", 0}, {"url", address}})
                                    .toJson(QJsonDocument::Compact)));
        // For refused rows sentPath is empty, so this reply is never asked for.
        m_world->server().setReply("GET", sentPath, FixtureServer::envelope(0, QJsonValue(1)));
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("probe", recorder));
        QVERIFY(recorder.wait());
        if (sentPath.isEmpty()) {
            QCOMPARE(recorder.error()->domain(), QStringLiteral("SERVER_ERROR_DOMAIN"));
            QCOMPARE(recorder.error()->code(), 1015);
            QVERIFY(recorder.error()->localizedDescription().startsWith("Base API URL wrong:"));
            QVERIFY(SPWBaseHandler::baseAPIURL().isEmpty());
            // Exactly one recorded request, the lookup, shows the refused address was never used.
            QCOMPARE(m_world->server().requests().size(), 1); // the lookup alone
        } else {
            QVERIFY(!recorder.error());
            QCOMPARE(m_world->server().hits("GET", sentPath), 1);
        }
    }

    // Exercises SPWBaseHandler::sentAddress directly: base and path are joined and the result is
    // refused, as an empty URL, when the host moves, user info appears, or plain http points
    // anywhere but loopback.
    void sentAddressStaysOnTheApiHost_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("sent"); // "" when refused
        QTest::newRow("plain") << "https://a.example/api/"
                               << "user/login"
                               << "https://a.example/api/user/login";
        QTest::newRow("path moves the host") << "https://a.example"
                                             << ".evil.example/x"
                                             << "";
        // "@" after the base turns a.example into user info for another host, so this is refused.
        QTest::newRow("path adds user info") << "https://a.example"
                                             << "@evil.example/"
                                             << "";
        QTest::newRow("plain http elsewhere") << "http://a.example/"
                                              << "x"
                                              << "";
        // The IPv6 loopback [::1] may use plain http, and the port is kept in the result.
        QTest::newRow("loopback http") << "http://[::1]:8/"
                                       << "x"
                                       << "http://[::1]:8/x";
    }
    void sentAddressStaysOnTheApiHost() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, sent);
        // A refused address is an empty QUrl, whose toString() is the empty string the rows
        // expect.
        QCOMPARE(SPWBaseHandler::sentAddress(base, path).toString(), sent);
    }

    // A gateway that drips its answer holds the session lock only until the deadline: its own
    // request times out, and so does the request that waited for that lookup, without asking
    // the gateway a second time and keeping the user waiting as long again.
    void drippingGatewayMeetsTheDeadline() {
        // The 10 s transfer timeout would not fire on a slow drip. The 300 ms deadline on the
        // whole transfer is what ends the lookup.
        HttpClient* client = SPWSession::sharedInstance()->sessionMgr();
        client->setTransferTimeout(10000);
        client->setTransferDeadline(300);
        FixtureReply dripped =
            FixtureServer::json(QJsonDocument(QJsonObject{{"stateCode", 0},
                                                          {"url", m_world->server().apiUrl()},
                                                          {"pad", QString(2000, 'x')}})
                                    .toJson(QJsonDocument::Compact));
        dripped.dripMs = 10; // 20 s for the whole answer
        // Queued for one use only, so the lookup made after the timeout gets a normal answer.
        m_world->server().queueReplies("GET", "/gate.php", {dripped});
        m_world->server().setReply("GET", "/api/probe", FixtureServer::envelope(0, QJsonValue(1)));
        CompletionRecorder first, second;
        SPWSession::sharedInstance()->addHandler(probe("probe", first));
        SPWSession::sharedInstance()->addHandler(probe("probe", second));
        QVERIFY(first.wait());
        QVERIFY(second.wait());
        // The request that waited for the lookup fails with the same timeout instead of starting a
        // lookup of its own.
        for (const CompletionRecorder* timedOut : {&first, &second}) {
            QVERIFY(timedOut->error());
            QCOMPARE(timedOut->error()->domain(), UrlLoading::Domain);
            QCOMPARE(timedOut->error()->code(), int(UrlLoading::TimedOut));
        }
        // One gateway hit shows the waiting request did not ask a second time.
        QCOMPARE(m_world->server().hits("GET", "/gate.php"), 1);

        // A request made after the failure asks again, and is served.
        CompletionRecorder later;
        SPWSession::sharedInstance()->addHandler(probe("probe", later));
        QVERIFY(later.wait());
        QVERIFY(!later.error());
        QCOMPARE(later.jsonResult(), QJsonValue(1));
        // The failed lookup was not kept, so the later request looks the gateway up again.
        QCOMPARE(m_world->server().hits("GET", "/gate.php"), 2);
    }

    // Requests made while the lookup runs share its failure, whatever it is.
    void requestsThatWaitedForAFailedLookupFailWithIt() {
        // A 502 HTML page held at the gateway, so more requests can be queued while the lookup is
        // still open.
        FixtureReply broken = FixtureServer::json("<html>502 Bad Gateway</html>", 502);
        broken.contentType = "text/html";
        broken.hold = true;
        m_world->server().queueReplies("GET", "/gate.php", {broken});
        QList<std::shared_ptr<CompletionRecorder>> recorders;
        recorders.append(std::make_shared<CompletionRecorder>());
        SPWSession::sharedInstance()->addHandler(probe("probe", *recorders.last()));
        // The first request's lookup must be held at the server before the other two are queued,
        // so those two are sure to wait on it.
        QTRY_COMPARE(m_world->server().heldCount(), 1);
        for (int i = 0; i < 2; ++i) {
            recorders.append(std::make_shared<CompletionRecorder>());
            SPWSession::sharedInstance()->addHandler(probe("probe", *recorders.last()));
        }
        m_world->server().releaseAll();
        for (const auto& recorder : recorders) {
            QVERIFY(recorder->wait());
            QVERIFY(recorder->error());
            // Every request ends with the code of the first, whatever that code is.
            QCOMPARE(recorder->error()->code(), recorders.first()->error()->code());
        }
        QCOMPARE(m_world->server().hits("GET", "/gate.php"), 1);
        // One lookup and no probe: the waiting requests took the failure instead of retrying.
        QCOMPARE(m_world->server().hits("GET", "/api/probe"), 0);
    }

    // A gateway that redirects to a host the address rule refuses fails the request; the hop is
    // never contacted (0.0.0.0 would reach this machine, but it is not a loopback address).
    void gatewayRedirectToRefusedHostFails() {
        FixtureReply moved = FixtureServer::json({}, 302);
        moved.headers = {{"Location", QStringLiteral("http://0.0.0.0:%1/evil/gate.php?version=3")
                                          .arg(m_world->server().port())
                                          .toUtf8()}};
        m_world->server().setReply("GET", "/gate.php", moved);
        // A valid answer is served at the redirect target, so any success here would mean the hop
        // had been followed.
        m_world->server().setReply(
            "GET", "/evil/gate.php",
            FixtureServer::json(
                QJsonDocument(QJsonObject{{"stateCode", 0}, {"url", m_world->server().apiUrl()}})
                    .toJson(QJsonDocument::Compact)));
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("probe", recorder));
        QVERIFY(recorder.wait());
        // Refusing the hop gives SecureConnectionRequired, and no address is stored.
        QCOMPARE(recorder.error()->code(), int(UrlLoading::SecureConnectionRequired));
        QCOMPARE(m_world->server().hits("GET", "/evil/gate.php"), 0);
        QCOMPARE(m_world->server().hits("GET", "/api/probe"), 0);
        QVERIFY(SPWBaseHandler::baseAPIURL().isEmpty());
    }

    // A reply of any size gives log lines of a few kilobytes that still mask every secret.
    void hugeReplyGivesBoundedLogLines() {
        // A million characters, so any log line that quoted a reply in full would be far above the
        // bound checked below.
        const QString pad(1000000, QChar('x'));
        // The first reply is a success carrying a token. The second is an unknown code 1030 whose
        // errorMsg is the huge pad and whose data holds a value that must also stay out of the
        // log.
        m_world->server().queueReplies(
            "GET", "/api/probe",
            {FixtureServer::envelope(0, QJsonObject{{"pad", pad}, {"token", "SECRET-TOKEN"}}),
             FixtureServer::json(QJsonDocument(QJsonObject{{"stateCode", 1030},
                                                           {"errorMsg", pad},
                                                           {"data", QJsonObject{{"code", "4711"}}}})
                                     .toJson(QJsonDocument::Compact))});
        LogCapture log;
        CompletionRecorder ok, failed;
        SPWSession::sharedInstance()->addHandler(probe("probe", ok));
        QVERIFY(ok.wait());
        SPWSession::sharedInstance()->addHandler(probe("probe", failed));
        QVERIFY(failed.wait());
        // Only the log is bounded: the caller still gets the whole errorMsg as the message.
        QCOMPARE(failed.error()->localizedDescription().size(), pad.size()); // the caller's whole
        const QStringList lines = log.lines();
        QVERIFY(lines.size() >= 4);
        int quoting = 0;
        for (const QString& line : lines) {
            // Each captured line stays under three quote limits, and each failure prints just its
            // first 200 characters.
            QVERIFY2(line.size() < 3 * Log::QuoteLimit, qPrintable(line.left(200)));
            QVERIFY(!line.contains("SECRET-TOKEN"));
            QVERIFY(!line.contains("4711"));
            // A "characters)" suffix marks a quote that was cut short.
            if (line.contains("characters)"))
                ++quoting;
        }
        QVERIFY(quoting >= 3); // the reply line, the error line and the response line
        // The reply's line is written only as far as it is kept: it says that more followed,
        // without walking the rest to count it.
        const QString console = lines.filter("responseData = ").value(0);
        QVERIFY(
            console.contains(QStringLiteral("…(more than %1 characters)").arg(Log::QuoteLimit)));
    }

    void unreachableGatewayReportsTheConnectionError() {
        // Nothing listens on this port, so the lookup fails to connect and reports -1004 on the
        // main thread.
        const quint16 deadPort = FixtureServer::unusedPort();
        m_world->environment().pointGatewayAt(QStringLiteral("http://127.0.0.1:%1/").arg(deadPort));
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("probe", recorder));
        QVERIFY(recorder.wait());
        QVERIFY(recorder.calledOnMainThread());
        QCOMPARE(recorder.error()->code(), -1004);
        QTRY_COMPARE(SPWSession::sharedInstance()->handlerQueue().executingCount(), 0);
    }

    // Requests that look the gateway up start on workers, those that find the address known
    // start on the main thread: either way at most four are under way, and each completes
    // on the main thread.
    void atMostFourRequestsInFlight_data() {
        QTest::addColumn<bool>("addressKnown");
        QTest::newRow("looking the gateway up") << false;
        QTest::newRow("address known") << true;
    }
    // In the address-known row, one request to /api/warm first sets the base address, so the five
    // probes that follow skip the lookup.
    void atMostFourRequestsInFlight() {
        QFETCH(bool, addressKnown);
        if (addressKnown) {
            m_world->server().setReply("GET", "/api/warm",
                                       FixtureServer::envelope(0, QJsonValue(1)));
            CompletionRecorder warm;
            SPWSession::sharedInstance()->addHandler(probe("warm", warm));
            QVERIFY(warm.wait());
            QVERIFY(!SPWBaseHandler::baseAPIURL().isEmpty());
        }
        FixtureReply held = FixtureServer::envelope(0, QJsonValue(1));
        held.hold = true;
        // Every probe reply is held, so requests stay in flight until the test releases them.
        m_world->server().setReply("GET", "/api/probe", held);
        QList<std::shared_ptr<CompletionRecorder>> recorders;
        for (int i = 0; i < 5; ++i) {
            recorders.append(std::make_shared<CompletionRecorder>());
            SPWSession::sharedInstance()->addHandler(probe("probe", *recorders.last()));
        }
        // Five are queued, but only four get as far as the server.
        QTRY_COMPARE(m_world->server().heldCount(), 4);
        // The fifth waits in the queue itself, so it cannot be on its way to the server.
        const OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
        QCOMPARE(queue.executingCount(), 4);
        QCOMPARE(queue.waitingCount(), 1);
        QCOMPARE(m_world->server().hits("GET", "/api/probe"), 4);
        // Releasing one held reply frees a slot, and the fifth request then reaches the server.
        m_world->server().releaseHeld(1);
        QTRY_COMPARE(m_world->server().hits("GET", "/api/probe"), 5);
        m_world->server().releaseAll();
        // All five succeed once released, and each completes on the main thread.
        for (auto& r : recorders) {
            QVERIFY(r->wait());
            QVERIFY(r->calledOnMainThread());
            QVERIFY(!r->error());
        }
    }

    // Code 1002 in the envelope is checked for three effects: one notification, one call of the
    // hook, and no completion call.
    void repeatLoginPostsOnceAndNeverCallsBack() {
        m_world->server().setReply("GET", "/api/probe", FixtureServer::envelope(1002));
        QObject observer;
        int posted = 0;
        NotificationCenter::defaultCenter().addObserver(
            &observer, "RepeatLoginNotification", nullptr, [&](const Notification&) { ++posted; });
        int hooked = 0;
        // The hook is static on SPWBaseHandler, so it stays set after this test returns.
        SPWBaseHandler::setRepeatLoginHook([&] { ++hooked; });
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("probe", recorder));
        // The notification shows the 1002 reply was handled; the queue draining shows the
        // operation has finished.
        QTRY_COMPARE(posted, 1);
        QTRY_COMPARE(SPWSession::sharedInstance()->handlerQueue().executingCount(), 0);
        // A request after it goes the same road to its end: anything late of the first would
        // have come by then.
        m_world->server().setReply("GET", "/api/after", FixtureServer::envelope(0));
        CompletionRecorder after;
        SPWSession::sharedInstance()->addHandler(probe("after", after));
        QVERIFY(after.wait());
        QCOMPARE(posted, 1);
        QCOMPARE(hooked, 1);
        // The first request's completion was never called, even after a later request on the same
        // path finished.
        QCOMPARE(recorder.calls(), 0);
    }

    // The own parameters include +, space, &, = and a Chinese character, to check that encoding
    // survives the round trip through the query.
    void commonParametersReplaceOwnOnes() {
        m_world->server().setReply("GET", "/api/probe", FixtureServer::envelope(0));
        const QVariantMap own{{"uid", "own"}, {"appkey", "own"}, {"k", "+86 a&b=c 中"}};

        CompletionRecorder loggedOut;
        SPWSession::sharedInstance()->addHandler(probe("probe", loggedOut, own));
        QVERIFY(loggedOut.wait());
        auto sent = m_world->server().requests().last().query;
        // Logged out, the request's own uid is sent unchanged.
        QCOMPARE(sent.value("uid"), QStringLiteral("own"));
        QCOMPARE(sent.value("k"), QStringLiteral("+86 a&b=c 中"));

        // After login, the common uid and appkey replace the request's own values of the same
        // names.
        SPWSession::sharedInstance()->updateLoginState(QStringLiteral("12"), QStringLiteral("tok"));
        CompletionRecorder loggedIn;
        SPWSession::sharedInstance()->addHandler(probe("probe", loggedIn, own));
        QVERIFY(loggedIn.wait());
        sent = m_world->server().requests().last().query;
        QCOMPARE(sent.value("uid"), QStringLiteral("12"));
        QCOMPARE(sent.value("appkey"), *SPWSession::sharedInstance()->appkey());

        // No parameters at all still carries the common ones; logged out, none.
        SPWSession::sharedInstance()->logout();
        CompletionRecorder bare;
        SPWSession::sharedInstance()->addHandler(probe("probe", bare));
        QVERIFY(bare.wait());
        // After logout, a request with no parameters sends an empty query.
        QVERIFY(m_world->server().requests().last().query.isEmpty());
    }

    // The handler carries its error before it is queued; completion is expected later on the main
    // thread, and nothing is sent.
    void refusedSetupNeverReachesTheNetwork() {
        auto handler = std::make_shared<ProbeHandler>();
        handler->refuse("classID wrong:(null)");
        CompletionRecorder recorder;
        recorder.attach(*handler);
        SPWSession::sharedInstance()->addHandler(handler);
        // Zero calls right after addHandler shows the completion is deferred, not delivered while
        // the handler is being added.
        QCOMPARE(recorder.calls(), 0); // never inside addHandler
        QVERIFY(recorder.wait());
        QVERIFY(recorder.calledOnMainThread());
        QCOMPARE(recorder.error()->localizedDescription(), QStringLiteral("classID wrong:(null)"));
        QVERIFY(m_world->server().requests().isEmpty());
    }

    // The byte-order mark before the gateway's JSON is skipped, and its url is stored as the base
    // address.
    void byteOrderMarkBeforeTheGatewayReply() {
        m_world->server().setReply(
            "GET", "/gate.php",
            FixtureServer::json(
                "\xEF\xBB\xBF" +
                QJsonDocument(QJsonObject{{"stateCode", 0}, {"url", m_world->server().apiUrl()}})
                    .toJson()));
        m_world->server().setReply("GET", "/api/probe", FixtureServer::envelope(0, QJsonValue(1)));
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("probe", recorder));
        QVERIFY(recorder.wait());
        QVERIFY2(!recorder.error(),
                 qPrintable(recorder.error() ? recorder.error()->description() : QString()));
        QCOMPARE(SPWBaseHandler::baseAPIURL(), m_world->server().apiUrl());
    }

    // The handler is never queued: setupProbe records its error at once, and exactly one log line
    // carries the message.
    void refusedSetupLogsWhereTheSetupIs() {
        LogCapture log;
        ProbeHandler handler;
        handler.setupProbe(std::nullopt);
        QVERIFY(handler.error());
        const QStringList lines = log.lines().filter("classID wrong:");
        QCOMPARE(lines.size(), 1);
        // The line names the setup method and its file, not the builder that logged it.
        QVERIFY2(lines.first().contains("ProbeHandler::setupProbe"), qPrintable(lines.first()));
        QVERIFY2(lines.first().contains("tst_baserequest.cpp"), qPrintable(lines.first()));
        QVERIFY(!lines.first().contains("SPWRequestSetup"));
    }

    // resultAs<T>(value, error) gives a value only when there is no error and the QVariant holds
    // that type. For example, the object {"a":1} reads as a QJsonObject but not as a QJsonArray.
    void resultIsReadOnlyAsWhatCameWithoutAnError() {
        const QJsonObject reply{{"stateCode", 0}, {"data", QJsonObject{{"a", 1}}}};
        const QVariant object = QVariant::fromValue(QJsonValue(QJsonObject{{"a", 1}}));
        const QVariant list = QVariant::fromValue(QJsonValue(QJsonArray{1, 2}));
        const QVariant text = QVariant::fromValue(QJsonValue("tok"));
        const OptionalError none;
        // The invalid-data path: the raw reply with its error is never data.
        QVERIFY(!resultAs<QJsonObject>(QVariant::fromValue(QJsonValue(reply)),
                                       SPW_invalidresponseData()));
        QVERIFY(!resultAs<QJsonValue>(QVariant::fromValue(QJsonValue(reply)),
                                      SPW_invalidresponseData()));
        QCOMPARE(resultAs<QJsonObject>(object, none), std::optional(QJsonObject{{"a", 1}}));
        QVERIFY(!resultAs<QJsonArray>(object, none));
        QCOMPARE(resultAs<QJsonArray>(list, none), std::optional(QJsonArray{1, 2}));
        QCOMPARE(resultAs<QString>(text, none), std::optional(QString("tok")));
        QVERIFY(!resultAs<QString>(list, none));
        // A QJsonValue holding text reads both as QString "tok" and as the QJsonValue itself.
        QCOMPARE(resultAs<QJsonValue>(text, none), std::optional(QJsonValue("tok")));
        // Nothing came.
        QVERIFY(!resultAs<QJsonValue>(QVariant(), none));
        // A model list is read as such and as nothing else.
        const QVariant models = QVariant::fromValue(
            QList<std::shared_ptr<SPWClassInfo>>{std::make_shared<SPWClassInfo>()});
        // A list of models reads only as that exact list type, not as one model and not as JSON.
        QCOMPARE(resultAs<QList<std::shared_ptr<SPWClassInfo>>>(models, none)->size(), 1);
        QVERIFY(!resultAs<std::shared_ptr<SPWClassInfo>>(models, none));
        QVERIFY(!resultAs<QJsonValue>(models, none));
    }

    // The gateway url ends in "v3_" with no slash, so the path "user/x" is joined straight on and
    // sent as /v3_user/x.
    void addressIsApiAddressFollowedByPath() {
        m_world->server().setReply(
            "GET", "/gate.php",
            FixtureServer::json(QStringLiteral(R"({"stateCode":0,"url":"%1v3_"})")
                                    .arg(m_world->server().baseUrl())
                                    .toUtf8()));
        m_world->server().setReply("GET", "/v3_user/x", FixtureServer::envelope(0));
        CompletionRecorder recorder;
        SPWSession::sharedInstance()->addHandler(probe("user/x", recorder));
        QVERIFY(recorder.wait());
        QVERIFY(!recorder.error());
        QCOMPARE(m_world->server().hits("GET", "/v3_user/x"), 1);
    }
};

// Runs the suite with a QCoreApplication and no GUI; the event loop it provides is what the waits
// and QTRY checks spin.
QTEST_GUILESS_MAIN(BaseRequestTest)
#include "tst_baserequest.moc"
