// Round trips against a bare QNetworkAccessManager on the main thread, the client a competent
// bare Qt program uses, to the same loopback server, each side doing with the reply what the app
// does: read the body, parse it, check the envelope and take out the data. First a request
// through the session's queue (gateway known) against a bare GET, one at a time; then GET and
// POST through the app's client (HttpClient over HttpTransport) with 1, 4, 16 and 64 requests in
// flight, each finished one replaced by a new one, against the bare manager doing the same.
// Interleaved pairs.
#include "Pairs.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "platform/foundation/HttpClient.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

// What both sides do with a reply: the envelope checked and the data taken out.
bool carriesData(const QJsonObject& envelope, QVariant& data) {
    if (envelope.value(QStringLiteral("stateCode")).toInt(-1) != 0 ||
        !envelope.contains(QStringLiteral("data")))
        return false;
    data = envelope.value(QStringLiteral("data")).toVariant();
    return true;
}

// Milliseconds per request for `total` requests, `inFlight` of them under way at any time:
// `start` sends one and calls its argument when it has been handled.
double millisecondsInFlight(int inFlight, int total,
                            const std::function<void(std::function<void()>)>& start) {
    QEventLoop loop;
    int started = 0;
    int done = 0;
    std::function<void()> next = [&] {
        if (started >= total)
            return;
        ++started;
        start([&] {
            if (++done == total)
                loop.quit();
            else
                next();
        });
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < inFlight; ++i)
        next();
    loop.exec();
    return timer.nsecsElapsed() / 1e6 / total;
}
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
    bool met =
        Pairs::print("round trip, ms each: SPWSession request vs bare QNetworkAccessManager GET "
                     "with the reply read, parsed and checked",
                     result, "ms", 1.15);

    // Many requests at once, GET and POST, straight through the client.
    server.setReply("POST", "/api/ping", FixtureServer::envelope(0, QJsonValue(1)));
    HttpClient client;
    for (const bool post : {false, true}) {
        for (const int inFlight : {1, 4, 16, 64}) {
            const int total = qMax(64, 4 * inFlight);
            const auto ours = [&](std::function<void()> handled) {
                const auto success = [&failures, handled](const QJsonValue& reply) {
                    QVariant data;
                    if (!carriesData(reply.toObject(), data))
                        ++failures;
                    handled();
                };
                const auto failure = [&failures, handled](const Error&) {
                    ++failures;
                    handled();
                };
                if (post)
                    client.POST(url.toString(), {{"a", 1}}, success, failure);
                else
                    client.GET(url.toString(), {}, success, failure);
            };
            const auto bare = [&](std::function<void()> handled) {
                QNetworkRequest request(url);
                QNetworkReply* reply = nullptr;
                if (post) {
                    request.setHeader(QNetworkRequest::ContentTypeHeader,
                                      "application/x-www-form-urlencoded");
                    reply = manager.post(request, QByteArray("a=1"));
                } else {
                    reply = manager.get(request);
                }
                QObject::connect(
                    reply, &QNetworkReply::finished, reply, [&bareFailures, reply, handled] {
                        QJsonParseError error{};
                        const QJsonObject envelope =
                            QJsonDocument::fromJson(reply->readAll(), &error).object();
                        QVariant data;
                        if (reply->error() != QNetworkReply::NoError ||
                            error.error != QJsonParseError::NoError || !carriesData(envelope, data))
                            ++bareFailures;
                        reply->deleteLater();
                        handled();
                    });
            };
            const Pairs::Result inFlightResult = Pairs::interleave(
                21, [&] { return millisecondsInFlight(inFlight, total, ours); },
                [&] { return millisecondsInFlight(inFlight, total, bare); });
            const QByteArray what = QByteArray(post ? "POST" : "GET") + ", " +
                                    QByteArray::number(inFlight) +
                                    " in flight, ms per request: HttpClient vs bare "
                                    "QNetworkAccessManager, reply parsed and checked";
            met = Pairs::print(what.constData(), inFlightResult, "ms", 1.15) && met;
        }
    }
    std::printf("failures: ours %d, bare %d\n", failures, bareFailures);
    return failures == 0 && bareFailures == 0 && met ? 0 : 1;
}
