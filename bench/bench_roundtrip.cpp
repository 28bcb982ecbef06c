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

    timer.restart();
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        CompletionRecorder done;
        auto h = std::make_shared<PingHandler>();
        done.attach(*h);
        SPWSession::sharedInstance()->addHandler(h);
        if (!done.wait() || done.error())
            ++failures;
    }
    const qint64 ours = timer.nsecsElapsed();

    std::printf("round trips: %d, failures: %d\n", rounds, failures);
    std::printf("bare QNetworkAccessManager GET: %8.3f ms each\n", bare / 1e6 / rounds);
    std::printf("through SPWSession:             %8.3f ms each\n", ours / 1e6 / rounds);
    std::printf("ratio (session / bare):         %8.2f\n", double(ours) / double(bare));
    return failures == 0 ? 0 : 1;
}
