#include "SandboxServer.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "models/handlers/SPWUpdateUserInfoHandler.h"
#include "support/CompletionRecorder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString DemoPassword = QStringLiteral("sprout2026");

struct Fetched {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

Fetched fetch(const QString& address) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address)));
    Fetched fetched;
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000))
        reply->abort(); // leaves status 0, which fails the caller's comparison
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    fetched.body = reply->readAll();
    delete reply;
    return fetched;
}

QJsonObject readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

CompletionRecorder login(const QString& mobile, const QString& password) {
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(mobile, password);
    return CompletionRecorder::send(handler);
}
} // namespace

class SandboxTest : public QObject {
    Q_OBJECT
    SandboxServer m_server;
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(m_server.start(SandboxServer::defaultDataDir(), &error), qPrintable(error));
    }
    void init() { m_env = std::make_unique<TestEnvironment>(m_server.baseUrl()); }
    void cleanup() { m_env.reset(); }

    void gatewayAnswersItsOwnLoopbackApi() {
        const Fetched gate = fetch(m_server.baseUrl() + QStringLiteral("gate.php?version=3"));
        QCOMPARE(gate.status, 200);
        const QJsonObject reply = QJsonDocument::fromJson(gate.body).object();
        QCOMPARE(reply.value("stateCode").toInt(-1), 0);
        const QUrl api(reply.value("url").toString());
        QCOMPARE(api.toString(), m_server.baseUrl() + QStringLiteral("api/"));
        QVERIFY(QHostAddress(api.host()).isLoopback());
    }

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
        const auto user = done.result().value<std::shared_ptr<SPWUserInfo>>();
        QVERIFY(user);
        QCOMPARE(user->mobile(), OptionalString(mobile));
        QCOMPARE(user->identity(), OptionalString(identity));
        QVERIFY(!user->name().value_or(QString()).isEmpty());
        QVERIFY(!user->schoolName().value_or(QString()).isEmpty());
        QVERIFY(SPWSession::sharedInstance()->isLoggedIn());

        // The refresh a home screen makes answers the same person.
        auto refresh = std::make_shared<SPWUpdateUserInfoHandler>();
        refresh->setupUpdateUserInfo();
        const CompletionRecorder refreshed = CompletionRecorder::send(refresh);
        QVERIFY(!refreshed.error());
        const auto again = refreshed.result().value<std::shared_ptr<SPWUserInfo>>();
        QVERIFY(again);
        QCOMPARE(again->uid(), user->uid());
        QCOMPARE(again->identity(), OptionalString(identity));
    }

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
        QVERIFY(!SPWSession::sharedInstance()->isLoggedIn());
    }

    void everyReplyFileIsASuccessEnvelope() {
        const QDir replies(SandboxServer::defaultDataDir() + QStringLiteral("/replies"));
        const QStringList names = replies.entryList({QStringLiteral("*.json")}, QDir::Files);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QVERIFY2(name.startsWith("GET_") || name.startsWith("POST_"), qPrintable(name));
            QFile file(replies.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(document.isObject(), qPrintable(name + ": " + error.errorString()));
            QCOMPARE(document.object().value("stateCode").toInt(-1), 0);
        }
    }

    void everyAvatarIsServedAsAPicture() {
        const QJsonObject accounts =
            readObject(SandboxServer::defaultDataDir() + QStringLiteral("/accounts.json"));
        const QJsonArray list = accounts.value("accounts").toArray();
        QCOMPARE(list.size(), 3);
        for (const QJsonValue& account : list) {
            const QString icon = account.toObject()
                                     .value("headIcon")
                                     .toString()
                                     .replace(QStringLiteral("{{base}}"), m_server.baseUrl());
            const Fetched picture = fetch(icon);
            QCOMPARE(picture.status, 200);
            QCOMPARE(picture.contentType, QByteArray("image/png"));
            const QImage image = QImage::fromData(picture.body, "PNG");
            QVERIFY2(!image.isNull(), qPrintable(icon));
        }
        QCOMPARE(fetch(m_server.baseUrl() + QStringLiteral("pictures/nobody.png")).status, 404);
    }

    void unusableDataIsRefused_data() {
        QTest::addColumn<QByteArray>("accounts");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("named");
        const QByteArray good = R"({"password":"p","accounts":[{"uid":"1","mobile":"13800000001",)"
                                R"("identity":"0","token":"t"}]})";
        QTest::newRow("broken reply file")
            << good << QByteArray(R"({"stateCode":0,)") << QStringLiteral("GET_a_b.json");
        QTest::newRow("no password")
            << QByteArray(R"({"accounts":[{"uid":"1","mobile":"1","identity":"0","token":"t"}]})")
            << QByteArray("{}") << QStringLiteral("accounts.json");
        QTest::newRow("account without token")
            << QByteArray(
                   R"({"password":"p","accounts":[{"uid":"1","mobile":"1","identity":"0"}]})")
            << QByteArray("{}") << QStringLiteral("accounts.json");
        QTest::newRow("number twice")
            << QByteArray(R"({"password":"p","accounts":[{"uid":"1","mobile":"1","identity":"0",)"
                          R"("token":"t"},{"uid":"2","mobile":"1","identity":"1","token":"u"}]})")
            << QByteArray("{}") << QStringLiteral("accounts.json");
    }
    void unusableDataIsRefused() {
        QFETCH(QByteArray, accounts);
        QFETCH(QByteArray, reply);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("replies"));
        QVERIFY(writeFile(dir.filePath("accounts.json"), accounts));
        QVERIFY(writeFile(dir.filePath("replies/GET_a_b.json"), reply));
        SandboxServer server;
        QString error;
        QVERIFY(!server.start(dir.path(), &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QCOMPARE(server.port(), quint16(0));
    }
};

QTEST_MAIN(SandboxTest)
#include "tst_sandbox.moc"
