#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/TransportRules.h"
#include "platform/services/ObjectStoreUploader.h"
#include "platform/services/StoreVersionLookup.h"
#include "platform/services/WeatherQuery.h"
#include "platform/ui/ImageLoader.h"
#include "support/FixtureProxy.h"
#include "support/FixtureServer.h"
#include "support/TestCertificates.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <zlib.h>

// Every kind of transfer the app makes meets the same hostile server, over plain http and over
// TLS, and comes out the same way: the rules are set in one place and every kind goes through
// the one client, so none of them may grow without bound, hang, follow a redirect to plain http,
// take a broken reply for an answer or send a write twice.
namespace {

// How one transfer ended: the URL-loading code of its failure (-1 for the kinds that report no
// cause), 0 for a success, and the text a user would read.
struct Ending {
    bool done = false;
    int code = 0;
    QString text;
};

// The bound only ends a failing row; a row that ended reports its code.
void waitForEnding(const Ending& ending) {
    if (!QTest::qWaitFor([&] { return ending.done; }, 60000))
        QTest::qFail("the transfer did not end", __FILE__, __LINE__);
}

constexpr qint64 Endless = qint64(256) * 1024 * 1024;
// A body that never ends for as long as any test runs.
constexpr qint64 TrulyEndless = std::numeric_limits<qint64>::max();

const char* const Kinds[] = {"api get",      "api post", "gateway", "picture",
                             "store lookup", "upload",   "weather"};

bool posts(const QString& kind) {
    return kind == "api post" || kind == "upload";
}

// The upload and the weather query tell their callers only that they failed.
bool reportsNoCause(const QString& kind) {
    return kind == "upload" || kind == "weather";
}

QByteArray tinyPng() {
    return FixtureServer::png(QSize(2, 2), Qt::red);
}

// `size` bytes, each a repeat of `data` (the last one cut), gzip-encoded.
QByteArray gzipOf(const QByteArray& data, qint64 size = -1) {
    if (size < 0)
        size = data.size();
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    char buffer[64 * 1024];
    for (qint64 left = size; left > 0 || z.avail_in > 0;) {
        if (z.avail_in == 0) {
            const qint64 n = qMin<qint64>(left, data.size());
            left -= n;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
            z.avail_in = uInt(n);
        }
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// What a server that behaves answers a kind: a picture, the weather, the store's confirmation.
FixtureReply goodReply(const QString& kind) {
    if (kind == "picture") {
        FixtureReply reply;
        reply.contentType = "image/png";
        reply.body = tinyPng();
        return reply;
    }
    if (kind == "weather")
        return FixtureServer::weatherReply("晴", "20℃");
    return FixtureServer::json(R"({"stateCode":0,"key":"k.png","results":[]})");
}

// A JSON reply of 4 KB.
QByteArray paddedJson() {
    return "{\"stateCode\":0,\"pad\":\"" + QByteArray(4000, 'x') + "\"}";
}

// A reply as it goes on the wire, with the head written by hand.
QByteArray wire(const FixtureReply& reply, const QByteArray& extraHeaders,
                const QByteArray& length) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + reply.contentType + "\r\n" + extraHeaders +
           "Content-Length: " + length + "\r\nConnection: close\r\n\r\n" + reply.body;
}

} // namespace

class TransportRulesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureServer> server;
    std::unique_ptr<HttpClient> client;
    QVariantMap saved;
    QTemporaryDir pictures;

    void useServer(FixtureServer::Tls tls) {
        client.reset();
        server = std::make_unique<FixtureServer>(tls);
        client = std::make_unique<HttpClient>();
        const TransportRules rules = TransportRules::fromDeployment();
        client->setTransferTimeout(rules.stallMs);
        client->setTransferDeadline(rules.deadlineMs);
        client->setMaximumBodySize(rules.maxReplyBytes);
    }

    // The path a kind's transfer goes to: the weather query's is its service's.
    static QString pathOf(const QString& kind) {
        return kind == "weather" ? "/" + QString(WeatherQuery::Path) : QString("/hostile");
    }

    // Starts the transfer of `kind` and waits for its end.
    Ending run(const QString& kind) {
        const QString url = server->baseUrl() + pathOf(kind).mid(1);
        Ending ending;
        const auto failed = [&](const Error& error) {
            ending.done = true;
            ending.code = error.code();
            ending.text = error.localizedDescription();
        };
        if (kind == "api get" || kind == "api post") {
            const auto ok = [&](const QJsonValue&) { ending.done = true; };
            if (kind == "api get")
                client->GET(url, {}, ok, failed);
            else
                client->POST(url, {{"a", 1}}, ok, failed);
            waitForEnding(ending);
        } else if (kind == "gateway") {
            HttpClient::RawResult result;
            std::thread worker([&] { result = client->getSynchronously(QUrl(url)); });
            worker.join();
            ending.done = true;
            if (result.error)
                failed(*result.error);
        } else if (kind == "picture") {
            ImageLoader loader;
            loader.setDiskCacheDirectory(pictures.path());
            loader.load(QUrl(url), [&](const Image&, const OptionalError& error) {
                if (error)
                    failed(*error);
                ending.done = true;
            });
            waitForEnding(ending);
            loader.clearMemoryCache();
            QFile::remove(loader.diskCachePath(QUrl(url)));
        } else if (kind == "store lookup") {
            QObject context;
            StoreVersionLookup::fetch(
                QUrl(url), &context, [&](const QByteArray&) { ending.done = true; }, failed);
            waitForEnding(ending);
        } else if (kind == "upload") {
            DeploymentSettings::instance().setValue("storage/uploadHost", url);
            ObjectStoreUploader::putData("x", "k.png", "token", [&](int status, auto&&...) {
                ending.done = true;
                ending.code = status == 200 ? 0 : -1;
            });
            waitForEnding(ending);
        } else if (kind == "weather") {
            DeploymentSettings::instance().setValue("weather/address", server->baseUrl());
            DeploymentSettings::instance().setValue("weather/accessKey", "key");
            QObject context;
            WeatherQuery::fetch(Coordinate{39.9, 116.4}, &context,
                                [&](const std::optional<WeatherQuery::Weather>& weather) {
                                    ending.done = true;
                                    ending.code = weather ? 0 : -1;
                                });
            waitForEnding(ending);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ending;
    }

private Q_SLOTS:
    void initTestCase() { HttpTransport::shared().trustForTesting(TestCertificates::Authority); }

    void init() {
        DeploymentSettings& settings = DeploymentSettings::instance();
        for (const char* key :
             {"server/transferTimeout", "server/transferDeadline", "server/maximumReplySize",
              "storage/uploadHost", "weather/address", "weather/accessKey"})
            saved.insert(key, settings.value(key));
        // Small figures, so that every case ends quickly: seconds and kilobytes.
        settings.setValue("server/transferTimeout", 0.2);
        settings.setValue("server/transferDeadline", 0.6);
        settings.setValue("server/maximumReplySize", 64);
        useServer(FixtureServer::Tls::None);
    }
    void cleanup() {
        client.reset();
        server.reset();
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            DeploymentSettings::instance().setValue(it.key(), it.value());
    }

    void everyKindMeetsTheSameHostileServer_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<int>("code");
        const QList<QPair<QString, int>> faults{
            {"endless head", UrlLoading::BadServerResponse},
            {"endless body", UrlLoading::DataLengthExceedsMaximum},
            {"truly endless body", UrlLoading::DataLengthExceedsMaximum},
            {"truly endless chunked body", UrlLoading::DataLengthExceedsMaximum},
            {"drip", UrlLoading::TimedOut},
            {"stall", UrlLoading::TimedOut},
            {"gzip bomb", UrlLoading::DataLengthExceedsMaximum},
            {"redirect to http", UrlLoading::SecureConnectionRequired},
            {"307 with its own headers", 0},
            {"cut body", UrlLoading::NetworkConnectionLost},
            {"closed before reply", UrlLoading::NetworkConnectionLost},
            {"invalid chunk line", UrlLoading::BadServerResponse},
            {"Content-Length: abc", UrlLoading::BadServerResponse},
            {"two Content-Lengths", UrlLoading::BadServerResponse},
            {"endless trailers", UrlLoading::BadServerResponse},
            {"folded header", UrlLoading::BadServerResponse},
            {"103 before the reply", 0},
            {"self-signed certificate", UrlLoading::ServerCertificateUntrusted},
            {"certificate for another name", UrlLoading::ServerCertificateUntrusted},
        };
        // ctest runs the plain rows and the TLS rows as two tests (SPW_TRANSPORT_SCHEME), so that
        // each stays well under its time limit; by hand, both run.
        const QByteArray scheme = qgetenv("SPW_TRANSPORT_SCHEME");
        for (const bool tls : {false, true}) {
            if (scheme == (tls ? "plain" : "tls"))
                continue;
            for (const char* kind : Kinds) {
                for (const auto& [fault, code] : faults) {
                    if (!tls && fault.contains("certificate"))
                        continue;
                    QTest::addRow("%s, %s, %s", tls ? "tls" : "plain", kind, qPrintable(fault))
                        << QString(kind) << fault << tls
                        << (code != 0 && reportsNoCause(kind) ? -1 : code);
                }
            }
        }
    }
    void everyKindMeetsTheSameHostileServer() {
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        QFETCH(bool, tls);
        QFETCH(int, code);
        FixtureServer::Tls tlsKind = FixtureServer::Tls::Trusted;
        if (!tls)
            tlsKind = FixtureServer::Tls::None;
        else if (fault.startsWith("self"))
            tlsKind = FixtureServer::Tls::SelfSigned;
        else if (fault.contains("another name"))
            tlsKind = FixtureServer::Tls::WrongName;
        useServer(tlsKind);
        const FixtureReply good = goodReply(kind);
        FixtureReply reply = good;
        const QByteArray method = posts(kind) ? "POST" : "GET";
        if (fault == "endless head") {
            reply.endlessHead = true;
            reply.streamBytes = TrulyEndless;
        } else if (fault == "endless body") {
            reply.streamBytes = Endless;
        } else if (fault.startsWith("truly endless")) {
            reply.streamBytes = TrulyEndless;
            reply.chunked = fault.contains("chunked");
        } else if (fault == "drip") {
            reply.body = paddedJson();
            reply.dripMs = 20; // never a stall, 80 s for the whole body
        } else if (fault == "stall") {
            reply.hold = true;
        } else if (fault == "gzip bomb") {
            // 64 KB that decode to 64 MB.
            static const QByteArray bomb =
                gzipOf(QByteArray(1024 * 1024, '\0'), qint64(64) * 1024 * 1024);
            reply.body = bomb;
            reply.headers = {{"Content-Encoding", "gzip"}};
        } else if (fault == "redirect to http") {
            // 0.0.0.0 reaches this machine but is not a loopback address: any plain-http host.
            reply = FixtureServer::json({}, 302);
            reply.headers = {
                {"Location", QString("http://0.0.0.0:%1/target").arg(server->port()).toUtf8()}};
        } else if (fault == "307 with its own headers") {
            // The redirect's length and encoding are its own, never the final reply's.
            reply.raw = "HTTP/1.1 307 Temporary Redirect\r\nLocation: /target\r\n"
                        "Content-Encoding: gzip\r\nContent-Length: 5\r\nConnection: close\r\n\r\n"
                        "moved";
            server->setReply(method, "/target", good);
        } else if (fault == "cut body") {
            reply.body = paddedJson();
            reply.closeMidBody = true;
        } else if (fault == "closed before reply") {
            reply.closeBeforeReply = true;
        } else if (fault == "invalid chunk line") {
            reply.raw = "HTTP/1.1 200 OK\r\nContent-Type: " + good.contentType +
                        "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                        QByteArray::number(good.body.size(), 16) + "\r\n" + good.body +
                        "\r\nzz\r\n";
        } else if (fault == "Content-Length: abc") {
            reply.raw = wire(good, {}, "abc");
        } else if (fault == "two Content-Lengths") {
            reply.raw =
                wire(good, "Content-Length: " + QByteArray::number(good.body.size() + 1) + "\r\n",
                     QByteArray::number(good.body.size()));
        } else if (fault == "endless trailers") {
            reply.endlessTrailers = true;
            reply.streamBytes = TrulyEndless;
        } else if (fault == "folded header") {
            reply.raw =
                wire(good, "X-Folded: one\r\n two\r\n", QByteArray::number(good.body.size()));
        } else if (fault == "103 before the reply") {
            reply.raw = "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\n" +
                        wire(good, {}, QByteArray::number(good.body.size()));
        } else if (fault == "self-signed certificate" || fault == "certificate for another name") {
            // The server's certificate is the fault (above); its reply is the good one.
        } else {
            // A name no branch knows would meet the good reply and pass as a row that expects it.
            QFAIL(qPrintable("no such fault: " + fault));
        }
        if (fault != "drip" && fault != "stall") {
            // An ending that is not a timeout must not race the small budgets on a busy machine.
            DeploymentSettings::instance().setValue("server/transferTimeout", 60);
            DeploymentSettings::instance().setValue("server/transferDeadline", 120);
            client->setTransferTimeout(60000);
            client->setTransferDeadline(120000);
        }
        server->setReply(method, pathOf(kind), reply);

        const Ending ending = run(kind);
        QVERIFY(ending.done);
        QCOMPARE(ending.code, code);
        if (code != 0 && !reportsNoCause(kind)) {
            // The phone's own words, never a placeholder.
            QCOMPARE(ending.text, TransportRules::message(code, "127.0.0.1"));
            QVERIFY(!ending.text.contains("(null)"));
        }
        QCOMPARE(server->hits("GET", "/target") + server->hits("POST", "/target"),
                 fault.startsWith("307") ? 1 : 0);
        if (fault.startsWith("307"))
            QCOMPARE(server->hits(method, "/target"), 1); // a 307 repeats the method
        QVERIFY2(server->bytesStreamed() < 16 * 1024 * 1024,
                 qPrintable(QString::number(server->bytesStreamed())));
        // A write goes out once per tap, whatever the server did to it.
        QCOMPARE(server->hits(method, pathOf(kind)), fault.contains("certificate") ? 0 : 1);
        // The failed transfer's connection is closed, so the server stops sending.
        QVERIFY(QTest::qWaitFor(
            [&] { return server->openStreams() == 0 && server->openConnections() == 0; }, 10000));

        // The next transfer of the same kind, on the same client, gets its answer.
        if (fault.contains("certificate"))
            return; // that server can never be trusted
        DeploymentSettings::instance().setValue("server/transferTimeout", 60);
        DeploymentSettings::instance().setValue("server/transferDeadline", 120);
        client->setTransferTimeout(60000);
        client->setTransferDeadline(120000);
        server->setReply(method, pathOf(kind), good);
        QCOMPARE(run(kind).code, 0);
    }

    // A reply sent gzip- or deflate-encoded arrives decoded, whatever the kind of transfer.
    void everyKindDecodesAnEncodedReply_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : Kinds)
            QTest::newRow(kind) << QString(kind);
    }
    void everyKindDecodesAnEncodedReply() {
        QFETCH(QString, kind);
        FixtureReply reply = goodReply(kind);
        if (kind != "picture" && kind != "weather")
            reply.body =
                QJsonDocument(
                    QJsonObject{{"stateCode", 0}, {"key", "k.png"}, {"pad", QString(20000, 'y')}})
                    .toJson(QJsonDocument::Compact);
        reply.body = gzipOf(reply.body);
        reply.headers = {{"Content-Encoding", "gzip"}};
        server->setReply(posts(kind) ? "POST" : "GET", pathOf(kind), reply);
        QCOMPARE(run(kind).code, 0);
    }

    // With only https_proxy set (or only http_proxy for plain http), a GET and a POST both go
    // through the proxy: every method takes the same road.
    void proxiesServeEveryMethodAlike_data() {
        QTest::addColumn<bool>("tls");
        QTest::newRow("https_proxy") << true;
        QTest::newRow("http_proxy") << false;
    }
    void proxiesServeEveryMethodAlike() {
        QFETCH(bool, tls);
        FixtureProxy proxy;
        useServer(tls ? FixtureServer::Tls::Trusted : FixtureServer::Tls::None);
        const char* variable = tls ? "https_proxy" : "http_proxy";
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"})
            qunsetenv(name);
        qputenv(variable, proxy.address().toUtf8());
        const auto unset = qScopeGuard([variable] { qunsetenv(variable); });
        server->setReply("GET", "/hostile", goodReply("api get"));
        server->setReply("POST", "/hostile", goodReply("api post"));

        QCOMPARE(run("api get").code, 0);
        QCOMPARE(run("api post").code, 0);
        const QByteArray where = "127.0.0.1:" + QByteArray::number(server->port());
        const QList<QByteArray> expected =
            tls ? QList<QByteArray>{"CONNECT " + where + " HTTP/1.1",
                                    "CONNECT " + where + " HTTP/1.1"}
                : QList<QByteArray>{"GET http://" + where + "/hostile HTTP/1.1",
                                    "POST http://" + where + "/hostile HTTP/1.1"};
        QCOMPARE(proxy.requests(), expected);
        QCOMPARE(server->hits("GET", "/hostile"), 1);
        QCOMPARE(server->hits("POST", "/hostile"), 1);
    }

    // Pictures asked for all at once take turns, so what their bodies hold together stays
    // bounded however many a screen asks for: the next starts only when one has ended.
    void manyPicturesAtOnceTakeTurns() {
        FixtureReply held = goodReply("picture");
        held.hold = true;
        server->setResponder([held](const RecordedRequest& request) -> std::optional<FixtureReply> {
            if (request.path.startsWith("/pic/"))
                return held;
            return std::nullopt;
        });
        const auto pictureRequests = [&] { return server->requests().size(); };
        ImageLoader loader;
        loader.setDiskCacheDirectory(pictures.path());
        constexpr int Count = 12;
        int done = 0;
        for (int i = 0; i < Count; ++i) {
            loader.load(QUrl(server->baseUrl() + "pic/" + QString::number(i)),
                        [&](const Image& image, const OptionalError& error) {
                            QVERIFY(!error);
                            QVERIFY(!image.isNull());
                            ++done;
                        });
        }
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 4; }, 10000));
        server->releaseHeld(1);
        QVERIFY(QTest::qWaitFor([&] { return done == 1 && server->heldCount() == 4; }, 10000));
        QCOMPARE(pictureRequests(), 5);
        QVERIFY(QTest::qWaitFor(
            [&] {
                server->releaseAll();
                return done == Count;
            },
            20000));
        QCOMPARE(pictureRequests(), Count);
    }

    // The figures a transfer goes by are the deployment's.
    void rulesComeFromTheDeployment() {
        const TransportRules rules = TransportRules::fromDeployment();
        QCOMPARE(rules.stallMs, 200);
        QCOMPARE(rules.deadlineMs, 600);
        QCOMPARE(rules.maxReplyBytes, qint64(64 * 1024));
    }

    // The transport's failures speak the phone's language.
    void failuresSpeakChinese_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("text");
        QTest::newRow("timed out") << int(UrlLoading::TimedOut) << ""
                                   << "请求超时。";
        QTest::newRow("cannot connect") << int(UrlLoading::CannotConnectToHost) << ""
                                        << "未能连接到服务器。";
        QTest::newRow("offline") << int(UrlLoading::NotConnectedToInternet) << ""
                                 << "似乎已断开与互联网的连接。";
        QTest::newRow("bad reply") << int(UrlLoading::BadServerResponse) << ""
                                   << "服务器的回复有误。";
        QTest::newRow("tls failed") << int(UrlLoading::SecureConnectionFailed) << ""
                                    << "发生了 SSL 错误，无法建立与该服务器的安全连接。";
        QTest::newRow("untrusted certificate")
            << int(UrlLoading::ServerCertificateUntrusted) << "api.example.com"
            << "此服务器的证书无效。您可能正在连接到一个伪装成“api.example.com”的服务器，"
               "这会威胁到您的机密信息的安全。";
        QTest::newRow("untrusted certificate, no host")
            << int(UrlLoading::ServerCertificateUntrusted) << ""
            << "此服务器的证书无效。";
        QTest::newRow("anything else") << int(UrlLoading::Unknown) << ""
                                       << "发生了未知错误。";
    }
    void failuresSpeakChinese() {
        QFETCH(int, code);
        QFETCH(QString, host);
        QFETCH(QString, text);
        const Error error = TransportRules::error(code, host);
        QCOMPARE(error.domain(), UrlLoading::Domain);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.localizedDescription(), text);
    }
};

QTEST_MAIN(TransportRulesTest)
#include "tst_transportrules.moc"
