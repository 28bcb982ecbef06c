#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/TransportRules.h"
#include "platform/services/ObjectStoreUploader.h"
#include "platform/services/StoreVersionLookup.h"
#include "platform/ui/ImageLoader.h"
#include "support/FixtureServer.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <thread>
#include <zlib.h>

// Every kind of transfer the app makes meets the same hostile server and comes out the same
// way: the rules are set in one place, so none of them may grow without bound, hang, follow a
// redirect to plain http or send a changing request twice.
namespace {

// How one transfer ended: the URL-loading code of its failure, 0 for a success.
struct Ending {
    bool done = false;
    int code = 0;
};

// The bound only ends a failing row; a row that ended reports its code.
void waitForEnding(const Ending& ending) {
    if (!QTest::qWaitFor([&] { return ending.done; }, 60000))
        QTest::qFail("the transfer did not end", __FILE__, __LINE__);
}

constexpr qint64 Endless = qint64(256) * 1024 * 1024;
// A body that never ends for as long as any test runs.
constexpr qint64 TrulyEndless = std::numeric_limits<qint64>::max();

QByteArray tinyPng() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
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

} // namespace

class TransportRulesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureServer> server;
    QVariantMap saved;
    QTemporaryDir pictures;

    // Starts the transfer of `kind` to `path` and waits for its end.
    Ending run(const QString& kind, const QString& path) {
        const QString url = server->baseUrl() + path.mid(1);
        Ending ending;
        if (kind == "api get" || kind == "api post") {
            HttpClient client;
            const TransportRules rules = TransportRules::fromDeployment();
            client.setTransferTimeout(rules.stallMs);
            client.setTransferDeadline(rules.deadlineMs);
            client.setMaximumBodySize(rules.maxReplyBytes);
            const auto ok = [&](const QJsonValue&) { ending.done = true; };
            const auto failed = [&](const Error& error) {
                ending.done = true;
                ending.code = error.code();
            };
            if (kind == "api get")
                client.GET(url, {}, ok, failed);
            else
                client.POST(url, {{"a", 1}}, ok, failed);
            waitForEnding(ending);
        } else if (kind == "gateway") {
            HttpClient client;
            const TransportRules rules = TransportRules::fromDeployment();
            client.setTransferTimeout(rules.stallMs);
            client.setTransferDeadline(rules.deadlineMs);
            client.setMaximumBodySize(rules.maxReplyBytes);
            HttpClient::RawResult result;
            std::thread worker([&] { result = client.getSynchronously(QUrl(url)); });
            worker.join();
            ending.done = true;
            ending.code = result.error ? result.error->code() : 0;
        } else if (kind == "picture") {
            ImageLoader loader;
            loader.setDiskCacheDirectory(pictures.path());
            loader.load(QUrl(url), [&](const Image&, const OptionalError& error) {
                ending.done = true;
                ending.code = error ? error->code() : 0;
            });
            waitForEnding(ending);
        } else if (kind == "store lookup") {
            QObject context;
            StoreVersionLookup::fetch(
                QUrl(url), &context, [&](const QByteArray&) { ending.done = true; },
                [&](const Error& error) {
                    ending.done = true;
                    ending.code = error.code();
                });
            waitForEnding(ending);
        } else if (kind == "upload") {
            DeploymentSettings::instance().setValue("storage/uploadHost", url);
            ObjectStoreUploader::putData("x", "k.png", "token", [&](int status, auto&&...) {
                ending.done = true;
                // The upload reports a transfer failure as -1 without its cause.
                ending.code = status == 200 ? 0 : status;
            });
            waitForEnding(ending);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ending;
    }

private Q_SLOTS:
    void init() {
        DeploymentSettings& settings = DeploymentSettings::instance();
        for (const char* key : {"server/transferTimeout", "server/transferDeadline",
                                "server/maximumReplySize", "storage/uploadHost"})
            saved.insert(key, settings.value(key));
        // Small figures, so that every case ends quickly: seconds and kilobytes.
        settings.setValue("server/transferTimeout", 0.2);
        settings.setValue("server/transferDeadline", 0.6);
        settings.setValue("server/maximumReplySize", 64);
        server = std::make_unique<FixtureServer>();
    }
    void cleanup() {
        server.reset();
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            DeploymentSettings::instance().setValue(it.key(), it.value());
    }

    void everyKindMeetsTheSameHostileServer_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        const QList<QPair<QString, int>> faults{
            {"endless body", UrlLoading::DataLengthExceedsMaximum},
            {"drip", UrlLoading::TimedOut},
            {"stall", UrlLoading::TimedOut},
            {"redirect to http", UrlLoading::SecureConnectionRequired},
            {"closed before reply", UrlLoading::NetworkConnectionLost},
            {"cut body", UrlLoading::NetworkConnectionLost},
            {"truly endless body", UrlLoading::DataLengthExceedsMaximum},
            {"truly endless chunked body", UrlLoading::DataLengthExceedsMaximum},
            {"gzip bomb", UrlLoading::DataLengthExceedsMaximum},
        };
        for (const char* kind :
             {"api get", "api post", "gateway", "picture", "store lookup", "upload"}) {
            for (const auto& [fault, code] : faults)
                QTest::addRow("%s, %s", kind, qPrintable(fault))
                    << QString(kind) << fault << (QString(kind) == "upload" ? -1 : code);
        }
    }
    void everyKindMeetsTheSameHostileServer() {
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        QFETCH(int, code);
        FixtureReply reply = FixtureServer::json(R"({"stateCode":0,"key":"k.png","pad":")" +
                                                 QByteArray(4000, 'x') + R"("})");
        if (fault == "endless body") {
            reply.streamBytes = Endless;
        } else if (fault == "drip") {
            reply.dripMs = 20; // never a stall, 80 s for the whole body
        } else if (fault == "stall") {
            reply.hold = true;
        } else if (fault == "redirect to http") {
            // 0.0.0.0 reaches this machine but is not a loopback address: any plain-http host.
            reply = FixtureServer::json({}, 302);
            reply.headers = {
                {"Location", QString("http://0.0.0.0:%1/target").arg(server->port()).toUtf8()}};
        } else if (fault == "closed before reply") {
            reply.closeBeforeReply = true;
        } else if (fault == "cut body") {
            reply.closeMidBody = true;
        } else if (fault.startsWith("truly endless")) {
            reply.streamBytes = TrulyEndless;
            reply.chunked = fault.contains("chunked");
        } else if (fault == "gzip bomb") {
            // 64 KB that decode to 64 MB.
            static const QByteArray bomb =
                gzipOf(QByteArray(1024 * 1024, '\0'), qint64(64) * 1024 * 1024);
            reply.body = bomb;
            reply.headers = {{"Content-Encoding", "gzip"}};
        }
        if (fault != "drip" && fault != "stall") {
            // An ending that is not a timeout must not race the small budgets on a busy machine.
            DeploymentSettings::instance().setValue("server/transferTimeout", 60);
            DeploymentSettings::instance().setValue("server/transferDeadline", 120);
        }
        const QByteArray method = kind == "api post" || kind == "upload" ? "POST" : "GET";
        server->setReply(method, "/hostile", reply);

        const Ending ending = run(kind, "/hostile");
        QVERIFY(ending.done);
        QCOMPARE(ending.code, code);
        QCOMPARE(server->hits("GET", "/target"), 0);
        QVERIFY2(server->bytesStreamed() < 16 * 1024 * 1024,
                 qPrintable(QString::number(server->bytesStreamed())));
        if (method == "POST") {
            // A request that changes data goes out once per tap, whatever the server did to it.
            QCOMPARE(server->hits("POST", "/hostile"), 1);
        }
        // The failed transfer's connection is closed, so the server stops sending.
        QVERIFY(QTest::qWaitFor([&] { return server->openStreams() == 0; }, 10000));
    }

    // The same kinds still work against a server that behaves.
    void everyKindSucceedsOnAPlainReply_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind :
             {"api get", "api post", "gateway", "picture", "store lookup", "upload"})
            QTest::newRow(kind) << QString(kind);
    }
    void everyKindSucceedsOnAPlainReply() {
        QFETCH(QString, kind);
        FixtureReply reply = FixtureServer::json(R"({"stateCode":0,"key":"k.png"})");
        if (kind == "picture") {
            reply.contentType = "image/png";
            reply.body = tinyPng();
        }
        server->setReply(kind == "api post" || kind == "upload" ? "POST" : "GET", "/plain", reply);
        const Ending ending = run(kind, "/plain");
        QVERIFY(ending.done);
        QCOMPARE(ending.code, 0);
    }

    // A reply sent gzip-encoded arrives decoded, whatever the kind of transfer.
    void everyKindDecodesAnEncodedReply_data() { everyKindSucceedsOnAPlainReply_data(); }
    void everyKindDecodesAnEncodedReply() {
        QFETCH(QString, kind);
        const QByteArray json =
            QJsonDocument(
                QJsonObject{{"stateCode", 0}, {"key", "k.png"}, {"pad", QString(20000, 'y')}})
                .toJson(QJsonDocument::Compact);
        FixtureReply reply = FixtureServer::json(gzipOf(json));
        reply.headers = {{"Content-Encoding", "gzip"}};
        if (kind == "picture") {
            reply.contentType = "image/png";
            reply.body = gzipOf(tinyPng());
        }
        server->setReply(kind == "api post" || kind == "upload" ? "POST" : "GET", "/encoded",
                         reply);
        const Ending ending = run(kind, "/encoded");
        QVERIFY(ending.done);
        QCOMPARE(ending.code, 0);
    }

    // A request that failed on an endless reply leaves nothing running behind it: the next one
    // on the same client gets its answer.
    void anEndlessPostLeavesTheClientFree() {
        FixtureReply endless;
        endless.streamBytes = TrulyEndless;
        server->setReply("POST", "/endless", endless);
        server->setReply("GET", "/plain", FixtureServer::json(R"({"stateCode":0})"));
        HttpClient client;
        client.setMaximumBodySize(TransportRules::fromDeployment().maxReplyBytes);
        client.setTransferTimeout(0);
        client.setTransferDeadline(0);
        int posted = 0;
        bool fetched = false;
        client.POST(
            server->baseUrl() + "endless", {{"a", 1}}, [&](const QJsonValue&) { posted = 1; },
            [&](const Error& error) { posted = error.code(); });
        QVERIFY(QTest::qWaitFor([&] { return posted != 0; }, 10000));
        QCOMPARE(posted, UrlLoading::DataLengthExceedsMaximum);
        QVERIFY(QTest::qWaitFor([&] { return server->openStreams() == 0; }, 10000));
        client.GET(
            server->baseUrl() + "plain", {}, [&](const QJsonValue&) { fetched = true; },
            [](const Error&) {});
        QVERIFY(QTest::qWaitFor([&] { return fetched; }, 10000));
        QVERIFY2(server->bytesStreamed() < 16 * 1024 * 1024,
                 qPrintable(QString::number(server->bytesStreamed())));
    }

    // Pictures asked for all at once take turns, so what their bodies hold together stays
    // bounded however many a screen asks for: the next starts only when one has ended.
    void manyPicturesAtOnceTakeTurns() {
        FixtureReply held;
        held.contentType = "image/png";
        held.body = tinyPng();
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
        QTest::addColumn<QString>("text");
        QTest::newRow("timed out") << int(UrlLoading::TimedOut) << "请求超时。";
        QTest::newRow("cannot connect")
            << int(UrlLoading::CannotConnectToHost) << "未能连接到服务器。";
        QTest::newRow("offline") << int(UrlLoading::NotConnectedToInternet)
                                 << "似乎已断开与互联网的连接。";
        QTest::newRow("anything else") << int(UrlLoading::Unknown) << "发生了未知错误。";
    }
    void failuresSpeakChinese() {
        QFETCH(int, code);
        QFETCH(QString, text);
        const Error error = TransportRules::error(code);
        QCOMPARE(error.domain(), UrlLoading::Domain);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.localizedDescription(), text);
    }
};

QTEST_MAIN(TransportRulesTest)
#include "tst_transportrules.moc"
