// A request round trip through the session's queue (gateway known) against a bare
// QNetworkAccessManager GET to the same loopback server that does with the reply what the app
// does: reads the body, parses it, checks the envelope and takes out the data. Interleaved pairs.
#include "Pairs.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {
class PingHandler : public SPWBaseHandler {
public:
    PingHandler() { setPath(QStringLiteral("ping")); }
};
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    FixtureServer server;
    TestEnvironment env(server.baseUrl());
    server.setReply("GET", "/api/ping", FixtureServer::envelope(0, QJsonValue(1)));
    constexpr int Rounds = 40;
    // A round trip on loopback varies by more than the margin from one pair to the next on a
    // shared machine: enough pairs that the median stays put from run to run.
    constexpr int PairCount = 61;

    // Warm both paths: the gateway lookup and the connection set-up are not what is measured.
    {
        CompletionRecorder warm;
        auto h = std::make_shared<PingHandler>();
        warm.attach(*h);
        SPWSession::sharedInstance()->addHandler(h);
        warm.wait();
    }
    QNetworkAccessManager manager;
    const QUrl url(server.apiUrl() + QStringLiteral("ping"));
    int bareFailures = 0;
    auto bareOnce = [&] {
        QEventLoop loop;
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        QVariant data;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            const QByteArray body = reply->readAll();
            QJsonParseError error{};
            const QJsonObject envelope = QJsonDocument::fromJson(body, &error).object();
            if (reply->error() != QNetworkReply::NoError ||
                error.error != QJsonParseError::NoError ||
                envelope.value(QStringLiteral("stateCode")).toInt(-1) != 0 ||
                !envelope.contains(QStringLiteral("data")))
                ++bareFailures;
            else
                data = envelope.value(QStringLiteral("data")).toVariant();
            loop.quit();
        });
        loop.exec();
        reply->deleteLater();
    };
    bareOnce();

    // Waiting on an event loop that the completion ends, as the bare path does: a polling wait
    // would measure its own sleep.
    int failures = 0;
    auto oursOnce = [&] {
        QEventLoop loop;
        bool failed = true;
        auto h = std::make_shared<PingHandler>();
        h->setCompletionHandler([&](const QVariant&, const OptionalError& error) {
            failed = error.has_value();
            loop.quit();
        });
        SPWSession::sharedInstance()->addHandler(h);
        loop.exec();
        if (failed)
            ++failures;
    };

    Pairs::printLoad();
    const Pairs::Result result = Pairs::interleave(
        PairCount, [&] { return Pairs::millisecondsPer(Rounds, oursOnce); },
        [&] { return Pairs::millisecondsPer(Rounds, bareOnce); });
    std::printf("failures: ours %d, bare %d\n", failures, bareFailures);
    const bool met =
        Pairs::print("round trip, ms each: SPWSession request vs bare QNetworkAccessManager GET "
                     "with the reply read, parsed and checked",
                     result, "ms", 1.15);
    return failures == 0 && bareFailures == 0 && met ? 0 : 1;
}
