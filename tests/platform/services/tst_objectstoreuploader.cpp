/*
 * Tests ObjectStoreUploader::putData against a local FixtureServer, whose address goes into the
 * deployment setting "storage/uploadHost" before each test and is restored after it. Each test
 * gives putData a completion that records into an Answer, checks that no call came yet, then waits
 * with QTRY_COMPARE for exactly one call. It then inspects the status, the key and what the server
 * recorded. Cases cover a good upload, a refused token, absent hosts, and replies that are cut,
 * endless or do not confirm the key.
 */
#include "platform/foundation/DeploymentSettings.h"
#include "platform/services/ObjectStoreUploader.h"
#include "support/FixtureServer.h"

#include <QJsonObject>
#include <QTest>

namespace {
// Holds the arguments of the latest completion call and how many calls came.
struct Answer {
    int calls = 0;
    int status = 0;
    QString key;
    QJsonValue response;
};

// The completion captures answer by reference, so the Answer must stay alive until the completion
// has run.
ObjectStoreUploader::Completion recordInto(Answer& answer) {
    return [&answer](int status, const QString& key, const QJsonValue& response) {
        ++answer.calls;
        answer.status = status;
        answer.key = key;
        answer.response = response;
    };
}
} // namespace

class ObjectStoreUploaderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FixtureServer> server;
    QVariant savedHost;

private Q_SLOTS:
    void init() {
        // Saves the current host so cleanup can put it back.
        savedHost = DeploymentSettings::instance().value("storage/uploadHost");
        server = std::make_unique<FixtureServer>();
        // The fixture accepts uploads at "/" only with "good-token".
        server->enableUploadRoute("/", "good-token");
        DeploymentSettings::instance().setValue("storage/uploadHost", server->baseUrl());
    }
    void cleanup() {
        server.reset();
        DeploymentSettings::instance().setValue("storage/uploadHost", savedHost);
        // Runs pending deleteLater deletions now so that objects from this test are gone before
        // the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void putsTheBytesUnderTheKey() {
        Answer answer;
        // The bytes include CR LF followed by "--", as multipart boundaries use, so this checks
        // that the payload arrives intact.
        const QByteArray data("\xFF\xD8\xFF\xE0 bytes with \r\n-- inside", 27);
        ObjectStoreUploader::putData(data, "a/b.png", "good-token", recordInto(answer));
        QCOMPARE(answer.calls, 0); // never inside the call
        QTRY_COMPARE(answer.calls, 1);
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.key, QStringLiteral("a/b.png"));
        QCOMPARE(answer.response.toObject().value("key").toString(), QStringLiteral("a/b.png"));
        QCOMPARE(server->uploadedObjects().value("a/b.png"), data);
        const RecordedRequest request = server->requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.headers.value("content-type").startsWith("multipart/form-data"));
        QCOMPARE(request.parts.value("token"), QByteArray("good-token"));
        // The part type is image/jpeg though the key ends in .png, so the type follows the data,
        // not the key.
        QCOMPARE(request.partTypes.value("file"), QByteArray("image/jpeg"));
        // Further event processing must not bring a second completion.
        QCoreApplication::processEvents();
        QCOMPARE(answer.calls, 1);
    }

    void failuresCarryTheirStatus_data() {
        QTest::addColumn<QString>("host"); // empty: the fixture
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("status");
        // A refused token passes the server's 401 through, while a refused connection and an empty
        // host both report -1.
        QTest::newRow("refused token") << ""
                                       << "old-token" << 401;
        QTest::newRow("nobody listening") << "closed"
                                          << "good-token" << -1;
        QTest::newRow("no host configured") << "none"
                                            << "good-token" << -1;
    }
    void failuresCarryTheirStatus() {
        QFETCH(QString, host);
        QFETCH(QString, token);
        QFETCH(int, status);
        if (host == "closed") {
            // unusedPort returns 0 when it finds no free port.
            const quint16 port = FixtureServer::unusedPort();
            QVERIFY(port != 0);
            DeploymentSettings::instance().setValue(
                "storage/uploadHost", QStringLiteral("http://127.0.0.1:%1/").arg(port));
        } else if (host == "none") {
            DeploymentSettings::instance().setValue("storage/uploadHost", QString());
        }
        Answer answer;
        ObjectStoreUploader::putData("x", "k.png", token, recordInto(answer));
        QCOMPARE(answer.calls, 0);
        QTRY_COMPARE(answer.calls, 1);
        QCOMPARE(answer.status, status);
        QCOMPARE(answer.key, QStringLiteral("k.png"));
        // Nothing is stored in any failing case.
        QVERIFY(server->uploadedObjects().isEmpty());
    }

    // Only the store's complete answer naming the key counts as stored: a reply cut short (the
    // host died), an endless one, or one that does not confirm the key is the failed upload.
    void brokenRepliesAreFailures_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("cut after half its body") << "cut";
        QTest::newRow("endless 200") << "endless";
        QTest::newRow("200 without the key") << "nokey";
        QTest::newRow("200 with another key") << "otherkey";
        QTest::newRow("closed before a reply byte") << "closed";
    }
    void brokenRepliesAreFailures() {
        QFETCH(QString, fault);
        DeploymentSettings& settings = DeploymentSettings::instance();
        const QVariant savedCap = settings.value("server/maximumReplySize");
        // Caps the reply size at 64 so the 256 MiB endless reply is stopped by the cap rather than
        // read to its end.
        settings.setValue("server/maximumReplySize", 64); // KB
        FixtureReply reply = FixtureServer::json(R"({"key":"k.png","hash":"abc"})");
        if (fault == "cut")
            reply.closeMidBody = true;
        else if (fault == "endless")
            reply.streamBytes = qint64(256) * 1024 * 1024;
        else if (fault == "nokey")
            reply = FixtureServer::json(R"({"hash":"abc"})");
        else if (fault == "otherkey")
            reply = FixtureServer::json(R"({"key":"other.png"})");
        else if (fault == "closed")
            reply.closeBeforeReply = true;
        server->setReply("POST", "/", reply);

        Answer answer;
        ObjectStoreUploader::putData("x", "k.png", "good-token", recordInto(answer));
        QTRY_COMPARE(answer.calls, 1);
        // The cap is restored before the checks, since a failing QCOMPARE returns from the
        // function.
        settings.setValue("server/maximumReplySize", savedCap);
        QCOMPARE(answer.status, -1);
        QCOMPARE(answer.key, QStringLiteral("k.png"));
        // Exactly one request reached the server, so a broken reply is not retried.
        QCOMPARE(server->hits("POST", "/"), 1);
    }
};

QTEST_MAIN(ObjectStoreUploaderTest)
#include "tst_objectstoreuploader.moc"
