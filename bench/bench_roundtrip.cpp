// A request round trip through the session's queue against a bare QNetworkAccessManager GET to
// the same loopback server.
#include "models/SPWSession.h"
#include "models/handlers/SPWBaseHandler.h"
#include "support/CompletionRecorder.h"
#include "support/FixtureServer.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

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
    const int rounds = 200;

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
    auto bareOnce = [&] {
        QEventLoop loop;
        QNetworkReply* reply = manager.get(QNetworkRequest(url));
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->deleteLater();
    };
    bareOnce();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        bareOnce();
    const qint64 bare = timer.nsecsElapsed();

    // Waiting on an event loop that the completion ends, as the bare path does: a polling wait
    // would measure its own sleep.
    auto oursOnce = [] {
        QEventLoop loop;
        bool failed = true;
        auto h = std::make_shared<PingHandler>();
        h->setCompletionHandler([&](const QVariant&, const OptionalError& error) {
            failed = error.has_value();
            loop.quit();
        });
        SPWSession::sharedInstance()->addHandler(h);
        loop.exec();
        return !failed;
    };

    timer.restart();
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        if (!oursOnce())
            ++failures;
    }
    const qint64 ours = timer.nsecsElapsed();

    std::printf("round trips: %d, failures: %d\n", rounds, failures);
    std::printf("bare QNetworkAccessManager GET: %8.3f ms each\n", bare / 1e6 / rounds);
    std::printf("through SPWSession:             %8.3f ms each\n", ours / 1e6 / rounds);
    std::printf("ratio (session / bare):         %8.2f\n", double(ours) / double(bare));
    return failures == 0 ? 0 : 1;
}
