/*
 * Exercises HttpClient and the shared HttpTransport against a local FixtureServer that records
 * each request and can delay, hold, drip, stream, redirect or cut its replies. Every test slot
 * gets a fresh server and client from init, and cleanup drops both, client first. Callbacks write
 * into a shared Outcome, so a test can spin the event loop until its call count moves and then
 * check whether it succeeded, what value or error came and on which thread. Most tests go through
 * the request helper. Others start calls from std::thread workers, or put requests straight on the
 * transport's Pictures lane, to check thread hand-off, stall time and deadline, lanes, size caps,
 * redirects, cancellation and shut-down.
 */
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TransportRules.h"
#include "platform/ui/Reachability.h"
#include "support/FixtureServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// What one task delivered, and on which thread.
struct Outcome {
    // Counts deliveries from either callback, so a test can require exactly one and catch a second
    // that arrives late.
    int calls = 0;
    bool succeeded = false;
    QJsonValue value;
    // Set only by the failure callback; succeeded stays false then, which is how tests read a
    // failure.
    Error error;
    // The thread the callback ran on, compared with the application's thread to prove delivery on
    // the main thread.
    QThread* thread = nullptr;
};
using OutcomePtr = std::shared_ptr<Outcome>;

// The lambda copies the shared_ptr, so the Outcome stays alive as long as the client keeps the
// callback, even after the test that made it has returned.
HttpClient::Success onSuccess(const OutcomePtr& outcome) {
    return [outcome](const QJsonValue& value) {
        ++outcome->calls;
        outcome->succeeded = true;
        outcome->value = value;
        outcome->thread = QThread::currentThread();
    };
}

// Leaves succeeded and value untouched, so a failed Outcome keeps succeeded false and an undefined
// value.
HttpClient::Failure onFailure(const OutcomePtr& outcome) {
    return [outcome](const Error& error) {
        ++outcome->calls;
        outcome->error = error;
        outcome->thread = QThread::currentThread();
    };
}

// Spins the event loop for up to 30 s until either callback has run; returns false on time-out,
// leaving calls at 0 for the caller's own checks.
bool arrived(const OutcomePtr& outcome) {
    return QTest::qWaitFor([&] { return outcome->calls > 0; }, 30000);
}

} // namespace

// Test class run by QTEST_GUILESS_MAIN; each private slot is one test, and a slot ending in _data
// supplies the rows for the slot of the same name.
class HttpClientTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureServer> server;
    // Reset before the server in cleanup, so its transfers end while the server they talk to still
    // exists.
    std::unique_ptr<HttpClient> client;

    // Runs one request to completion on the main thread.
    OutcomePtr request(bool post, const QString& path, const QVariantMap& parameters = {},
                       std::shared_ptr<HttpTask>* taskOut = nullptr) {
        // Fresh per call, so a late callback from an earlier request cannot touch this result.
        auto outcome = std::make_shared<Outcome>();
        // baseUrl ends in a slash, so paths are passed without a leading one, for example
        // "api/echo".
        const QString url = server->baseUrl() + path;
        // POST and GET take the same parameters; the tests below show GET puts them in the query
        // and POST sends them as a form body.
        auto task = post ? client->POST(url, parameters, onSuccess(outcome), onFailure(outcome))
                         : client->GET(url, parameters, onSuccess(outcome), onFailure(outcome));
        // Lets a test inspect the task afterwards, for example its final URL or whether it was
        // cancelled.
        if (taskOut)
            *taskOut = task;
        // Only warns on time-out; the returned Outcome has calls 0 and succeeded false, so the
        // caller's QVERIFY reports the failure.
        if (!arrived(outcome))
            qWarning("no callback for %s", qPrintable(url));
        return outcome;
    }

    // The gateway lookup as a request worker makes it: from a thread of its own.
    HttpClient::RawResult lookupFromWorker(const QString& path) {
        // Written by the worker and read only after join, so no further synchronisation is needed.
        HttpClient::RawResult result;
        std::thread worker(
            [&] { result = client->getSynchronously(QUrl(server->baseUrl() + path)); });
        // join blocks the main thread without running its event loop, so the synchronous lookup
        // has to finish with no help from main-thread events.
        worker.join();
        return result;
    }

private Q_SLOTS:
    // QtTest runs this before every test slot, so no routes, held replies, logs or client settings
    // carry over between tests.
    void init() {
        server = std::make_unique<FixtureServer>();
        client = std::make_unique<HttpClient>();
    }
    // Runs after every slot, pass or fail; the client goes first so nothing it still owns outlives
    // the server.
    void cleanup() {
        client.reset();
        server.reset();
    }

    // Only letters, digits and - . _ ~ stay as they are; a blank becomes %20, not '+', and '%'
    // itself is encoded, so "+86" gives "%2B86" rather than a blank followed by 86.
    void percentEncodeLeavesOnlyUnreserved_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plus") << "+86" << QByteArray("%2B86");
        QTest::newRow("delimiters") << "a&b=c" << QByteArray("a%26b%3Dc");
        QTest::newRow("blank") << "a b" << QByteArray("a%20b");
        // Non-ASCII text is encoded as its UTF-8 bytes, three per character here, six escapes in
        // all.
        QTest::newRow("chinese") << "中文" << QByteArray("%E4%B8%AD%E6%96%87");
        QTest::newRow("unreserved") << "Az09-._~" << QByteArray("Az09-._~");
        QTest::newRow("others") << "/?#%*" << QByteArray("%2F%3F%23%25%2A");
    }
    void percentEncodeLeavesOnlyUnreserved() {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        QCOMPARE(HttpClient::percentEncode(text), encoded);
    }

    void queryStringSortsKeysAndDescribesValues() {
        // QVariantMap keeps its keys ordered, so the expected string lists a to e whatever order
        // they are written in.
        const QVariantMap parameters{{"b", 2.0}, {"a", "x y"}, {"d", 2.5}, {"c", true}, {"e", 7}};
        // Values are written as their shortest text: 2.0 gives "2", true gives "1", 2.5 stays
        // "2.5", the int 7 gives "7", and the blank in "x y" becomes %20.
        QCOMPARE(HttpClient::queryString(parameters), QByteArray("a=x%20y&b=2&c=1&d=2.5&e=7"));
        // An empty map gives an empty byte array, with no stray '&' or '='.
        QCOMPARE(HttpClient::queryString({}), QByteArray());
    }

    // Each row holds a character that a loose encoder would corrupt: '+' read back as a blank, '&'
    // and '=' splitting the pair, a blank, multibyte text.
    void parametersRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plus") << "+86";
        QTest::newRow("delimiters") << "a&b=c";
        QTest::newRow("blank") << "a b";
        QTest::newRow("chinese") << "中文";
        QTest::newRow("equals") << "=";
    }
    void parametersRoundTrip() {
        QFETCH(QString, value);
        // Both methods need a route, since an unknown path gets an error reply, as
        // fixtureServesQueuedThenRouteThenHeld shows.
        server->setReply("GET", "/api/echo", FixtureServer::json("{}"));
        server->setReply("POST", "/api/echo", FixtureServer::json("{}"));
        // The key "k+ey" checks that keys are encoded too, not only values.
        const QVariantMap parameters{{"v", value}, {"k+ey", value}};

        std::shared_ptr<HttpTask> task;
        QVERIFY(request(false, "api/echo", parameters, &task)->succeeded);
        // The GET's final URL carries the value in exactly percentEncode's form.
        QVERIFY(task->currentUrl().toEncoded().contains("v=" + HttpClient::percentEncode(value)));
        QVERIFY(request(true, "api/echo", parameters, &task)->succeeded);
        // A POST's parameters go only into the body; the URL gets no query at all.
        QVERIFY(!task->currentUrl().toEncoded().contains('?'));

        const QList<RecordedRequest> log = server->requests();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0].method, QByteArray("GET"));
        QCOMPARE(log[0].path, QString("/api/echo"));
        // The server's decoded query has to match the original map, so encoding and decoding undo
        // each other for every row.
        QCOMPARE(log[0].query, (QMap<QString, QString>{{"v", value}, {"k+ey", value}}));
        QCOMPARE(log[1].method, QByteArray("POST"));
        // Headers are looked up under lower-case names in the recorded request.
        QCOMPARE(log[1].headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));
        QVERIFY(log[1].query.isEmpty());
        // The form body decodes to the same two pairs that the GET carried in its query.
        QCOMPARE(log[1].form, (QMap<QString, QString>{{"v", value}, {"k+ey", value}}));
    }

    void queryJoinsAnExistingQuery() {
        server->setReply("GET", "/api/plain", FixtureServer::json("{}"));
        std::shared_ptr<HttpTask> task;
        QVERIFY(request(false, "api/plain", {}, &task)->succeeded);
        // With no parameters the URL is left exactly as given, with no trailing '?'.
        QCOMPARE(task->currentUrl().toEncoded(), (server->baseUrl() + "api/plain").toUtf8());
        // A URL that already has a query gets the new pairs joined with '&', so "?a=1" plus b=2
        // becomes "?a=1&b=2".
        QVERIFY(request(false, "api/plain?a=1", {{"b", 2}}, &task)->succeeded);
        QCOMPARE(task->currentUrl().toEncoded(),
                 (server->baseUrl() + "api/plain?a=1&b=2").toUtf8());
        const QList<RecordedRequest> log = server->requests();
        QVERIFY(log[0].query.isEmpty());
        QCOMPARE(log[1].query, (QMap<QString, QString>{{"a", "1"}, {"b", "2"}}));
    }

    // Accepted types include text/plain and text/html; matching ignores case and any parameters
    // after ';', as the last two rows show.
    void acceptedContentTypes_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("application/json") << QByteArray("application/json");
        QTest::newRow("text/json") << QByteArray("text/json");
        QTest::newRow("text/javascript") << QByteArray("text/javascript");
        QTest::newRow("text/plain") << QByteArray("text/plain");
        QTest::newRow("text/html charset") << QByteArray("text/html; charset=utf-8");
        QTest::newRow("upper case") << QByteArray("Application/JSON;charset=UTF-8");
    }
    void acceptedContentTypes() {
        QFETCH(QByteArray, type);
        FixtureReply reply = FixtureServer::json(R"({"a":1,"n":null})");
        reply.contentType = type;
        server->setReply("GET", "/api/typed", reply);
        const OutcomePtr outcome = request(false, "api/typed");
        QVERIFY(outcome->succeeded);
        // Exactly one callback for a good reply.
        QCOMPARE(outcome->calls, 1);
        QCOMPARE(outcome->value["a"], QJsonValue(1));
        QVERIFY(outcome->value.toObject().contains("n")); // nulls stay for the caller
        QVERIFY(outcome->value["n"].isNull());
    }

    // Only a content type outside the accepted set fails, even though the body "{}" is valid JSON.
    void refusedContentType() {
        FixtureReply reply = FixtureServer::json("{}");
        reply.contentType = "image/png";
        server->setReply("GET", "/api/png", reply);
        const OutcomePtr outcome = request(false, "api/png");
        QVERIFY(!outcome->succeeded);
        // The failure lies in the ResponseSerialization domain with CannotDecodeContentData, and
        // its message names the refused type.
        QCOMPARE(outcome->error,
                 Error(ResponseSerialization::Domain, UrlLoading::CannotDecodeContentData,
                       QString("请求失败：无法识别的回复类型 image/png。")));
    }

    // Each row pairs a status with the message that includes that number.
    void statusOutside2xxFails_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << 404 << "请求失败：服务器答复 404。";
        QTest::newRow("500") << 500 << "请求失败：服务器答复 500。";
    }
    void statusOutside2xxFails() {
        QFETCH(int, status);
        QFETCH(QString, message);
        // The body is valid JSON, so the failure can come only from the status.
        server->setReply("GET", "/api/status", FixtureServer::json(R"({"stateCode":0})", status));
        const OutcomePtr outcome = request(false, "api/status");
        QVERIFY(!outcome->succeeded);
        // A status outside 2xx fails with BadServerResponse in the ResponseSerialization domain,
        // not the UrlLoading one.
        QCOMPARE(outcome->error,
                 Error(ResponseSerialization::Domain, UrlLoading::BadServerResponse, message));
    }

    void bodies_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("expected");
        // An empty or all-whitespace body succeeds with Undefined, which is kept apart from a
        // literal JSON null.
        QTest::newRow("empty") << QByteArray() << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("blank") << QByteArray(" \r\n\t") << QJsonValue(QJsonValue::Undefined);
        // Top-level fragments such as a lone string or number are accepted, not only objects and
        // arrays.
        QTest::newRow("string fragment") << QByteArray("\"hello\"") << QJsonValue("hello");
        QTest::newRow("number fragment") << QByteArray(" 42\n") << QJsonValue(42);
        QTest::newRow("null") << QByteArray("null") << QJsonValue(QJsonValue::Null);
        // Past the size that is parsed where the transfer ends: it goes through the network
        // thread and back.
        QJsonArray many;
        // 4000 small objects, each with a non-ASCII name, make the compact text large enough for
        // the route the comment above describes.
        for (int i = 0; i < 4000; ++i)
            many.append(QJsonObject{{"childId", i}, {"name", QStringLiteral("小朋友%1").arg(i)}});
        QTest::newRow("large array")
            << QJsonDocument(many).toJson(QJsonDocument::Compact) << QJsonValue(many);
    }
    void bodies() {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, expected);
        server->setReply("GET", "/api/body", FixtureServer::json(body));
        const OutcomePtr outcome = request(false, "api/body");
        QVERIFY(outcome->succeeded);
        // Checking the type first keeps Undefined and Null apart explicitly, whatever the value
        // comparison does.
        QCOMPARE(outcome->value.type(), expected.type());
        QCOMPARE(outcome->value, expected);
        // Every row, the large array included, delivers its callback on the application's thread.
        QCOMPARE(outcome->thread, QCoreApplication::instance()->thread());
    }

    void emptyBodyNeedsNoContentType() {
        // Status 204 with an empty body.
        FixtureReply reply = FixtureServer::json({}, 204);
        // No Content-Type header at all; the content-type check is not applied when there is no
        // body.
        reply.contentType.clear();
        server->setReply("GET", "/api/nothing", reply);
        const OutcomePtr outcome = request(false, "api/nothing");
        QVERIFY(outcome->succeeded);
        // An empty reply gives Undefined, as in the empty row of bodies.
        QVERIFY(outcome->value.isUndefined());
    }

    void invalidJsonFails_data() {
        QTest::addColumn<QByteArray>("body");
        // Both bodies are truncated JSON; the large one is over 100 KiB of blanks before its
        // broken tail.
        QTest::newRow("small") << QByteArray("{\"a\":");
        QTest::newRow("large") << "[" + QByteArray(100 * 1024, ' ') + "1,";
    }
    void invalidJsonFails() {
        QFETCH(QByteArray, body);
        server->setReply("GET", "/api/broken", FixtureServer::json(body));
        const OutcomePtr outcome = request(false, "api/broken");
        QVERIFY(!outcome->succeeded);
        // Malformed JSON fails in the Json error domain rather than a transport one.
        QCOMPARE(outcome->error.domain(), Json::ErrorDomain);
        // Parse failures, like successes, are reported on the main thread.
        QCOMPARE(outcome->thread, QCoreApplication::instance()->thread());
    }

    void callbacksArriveOnMainThreadWhenCalledFromWorker() {
        server->setReply("GET", "/api/worker", FixtureServer::json("[1]"));
        server->setReply("POST", "/api/worker", FixtureServer::json("[2]"));
        auto got = std::make_shared<Outcome>();
        auto posted = std::make_shared<Outcome>();
        std::shared_ptr<HttpTask> getTask, postTask;
        QUrl getUrl, postUrl;
        QThread* caller = nullptr;
        // Both calls are made on a plain std::thread that has no Qt event loop.
        std::thread worker([&] {
            caller = QThread::currentThread();
            // "+1" becomes "%2B1" in the GET's URL, checked once the worker has finished.
            getTask = client->GET(server->baseUrl() + "api/worker", {{"x", "+1"}}, onSuccess(got),
                                  onFailure(got));
            // Guarded, so a null task shows up as a failed comparison rather than a crash on the
            // worker.
            getUrl = getTask ? getTask->currentUrl() : QUrl();
            postTask = client->POST(server->baseUrl() + "api/worker", {{"x", "+1"}},
                                    onSuccess(posted), onFailure(posted));
            postUrl = postTask ? postTask->currentUrl() : QUrl();
        });
        worker.join();
        // The task's URL is already final when GET returns, before any callback.
        QCOMPARE(getUrl.toEncoded(), (server->baseUrl() + "api/worker?x=%2B1").toUtf8());
        QCOMPARE(postUrl.toEncoded(), (server->baseUrl() + "api/worker").toUtf8());
        QVERIFY(arrived(got));
        QVERIFY(arrived(posted));
        QVERIFY(got->succeeded && posted->succeeded);
        QCOMPARE(got->value, QJsonValue(QJsonArray{1}));
        // Both callbacks run on the main thread even though the calls came from the worker.
        QCOMPARE(got->thread, QCoreApplication::instance()->thread());
        QCOMPARE(posted->thread, QCoreApplication::instance()->thread());
        // Shows the calls really came from another thread, so the thread checks above mean
        // something.
        QVERIFY(caller != QCoreApplication::instance()->thread());
        // Flushes any queued events, so a second delivery would show up in the counts below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(got->calls, 1);
        QCOMPARE(posted->calls, 1);
    }

    void stalledTransferTimesOutAndIsNotACancellation() {
        // 200 ms without bytes counts as a stall.
        client->setTransferTimeout(200);
        FixtureReply held = FixtureServer::json("{}");
        // A held reply is never answered unless the test releases it.
        held.hold = true;
        server->setReply("GET", "/api/slow", held);
        std::shared_ptr<HttpTask> task;
        const OutcomePtr outcome = request(false, "api/slow", {}, &task);
        QCOMPARE(outcome->calls, 1);
        QCOMPARE(outcome->error,
                 Error(UrlLoading::Domain, UrlLoading::TimedOut, QString("请求超时。")));
        // The task is not marked cancelled by a time-out, so callers can tell the two apart.
        QVERIFY(!task->isCancelled());
    }

    // A burst larger than the connections a server gets: the transfers waiting their turn are not
    // stalled while the server answers the ones ahead of them, and their deadline waits with
    // them; one the server really holds still fails. A server that answers nothing fails the
    // queued ones too, without ever sending them.
    void queuedTransfersStallOnlyWithTheirServer() {
        // Stall time and overall deadline are both 2 s, shorter than the time the queue takes to
        // drain.
        client->setTransferTimeout(2000);
        client->setTransferDeadline(2000);
        FixtureReply quick = FixtureServer::json("{}");
        quick.delayMs = 100;
        server->setReply("GET", "/api/quick", quick);
        FixtureReply held = FixtureServer::json("{}");
        held.hold = true;
        server->setReply("GET", "/api/held", held);

        // 150 replies of 100 ms over six connections take over twice the stall time and the
        // deadline.
        constexpr int burst = 150;
        QList<OutcomePtr> outcomes;
        const auto send = [&](const QString& path, int n) {
            for (int i = 0; i < n; ++i) {
                outcomes.append(std::make_shared<Outcome>());
                client->GET(server->baseUrl() + path, {{"n", i}}, onSuccess(outcomes.last()),
                            onFailure(outcomes.last()));
            }
        };
        // The held request goes first and keeps one connection busy for the whole burst.
        send("api/held", 1);
        send("api/quick", burst);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(outcomes.begin(), outcomes.end(),
                                   [](const OutcomePtr& o) { return o->calls > 0; });
            },
            120000));
        // The held one is the first outcome, and it still fails with TimedOut once its stall time
        // passes.
        QCOMPARE(outcomes.first()->error.code(), UrlLoading::TimedOut);
        int succeeded = 0;
        for (const OutcomePtr& outcome : outcomes.mid(1))
            succeeded += outcome->succeeded ? 1 : 0;
        // All 150 quick requests succeed despite waiting longer than the stall time and the
        // deadline.
        QCOMPARE(succeeded, burst);
        // Each quick request reached the server exactly once, so none was sent twice.
        QCOMPARE(server->hits("GET", "/api/quick"), burst);

        // A server that answers nothing: the queued transfers fail with the ones it holds.
        client->setTransferTimeout(300);
        outcomes.clear();
        send("api/held", 20);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(outcomes.begin(), outcomes.end(),
                                   [](const OutcomePtr& o) { return o->calls > 0; });
            },
            120000));
        for (const OutcomePtr& outcome : std::as_const(outcomes))
            QCOMPARE(outcome->error.code(), UrlLoading::TimedOut);
        // Hits add up since the server was never reset: the one held earlier plus six now. Only
        // six of the twenty were sent; the other fourteen failed while still queued.
        QCOMPARE(server->hits("GET", "/api/held"), 1 + 6);
    }

    // A request waiting its turn is judged by the bytes of its own lane: a picture the server
    // lets stall fails no request the server answers, and pictures the server keeps sending
    // keep no request waiting that it holds.
    void eachLaneIsJudgedByItsOwnBytes_data() {
        QTest::addColumn<bool>("picturesFlow");
        QTest::addColumn<int>("requestStallMs");
        QTest::addColumn<int>("pictureStallMs");
        QTest::addColumn<bool>("requestsAnswered");
        // The requests' stall time only ends a failing test here; the pictures stall at once.
        QTest::newRow("a picture stalls, the requests are answered")
            << false << 60000 << 300 << true;
        // The queued requests fail with the six the server holds, never sent; the pictures'
        // bytes never reach their clock, however slowly the machine runs.
        QTest::newRow("the requests stall, the pictures flow") << true << 500 << 0 << false;
    }
    void eachLaneIsJudgedByItsOwnBytes() {
        QFETCH(bool, picturesFlow);
        QFETCH(int, requestStallMs);
        QFETCH(int, pictureStallMs);
        QFETCH(bool, requestsAnswered);
        // Nine requests: six fill the connections and are held, three wait in the client's queue.
        constexpr int Turns = 6; // a server's connections for requests
        constexpr int Queued = 3;
        constexpr int Pictures = 2;
        FixtureReply held = FixtureServer::json("{}");
        held.hold = true;
        // Queued replies are served before the route, so the first six requests are held and any
        // later ones get the route's immediate reply.
        server->queueReplies("GET", "/api/turns", QList<FixtureReply>(Turns, held));
        server->setReply("GET", "/api/turns", FixtureServer::json("{}"));
        // 100,000 bytes at one byte every 10 ms would take about 1000 s to send.
        FixtureReply picture = FixtureServer::json(QByteArray(100000, 'x'));
        if (picturesFlow)
            picture.dripMs = 10; // a byte at a time, for longer than the test runs
        else
            picture.hold = true;
        server->setReply("GET", "/pictures/turns", picture);

        client->setTransferTimeout(requestStallMs);
        QList<OutcomePtr> outcomes;
        for (int i = 0; i < Turns + Queued; ++i) {
            outcomes.append(std::make_shared<Outcome>());
            client->GET(server->baseUrl() + "api/turns", {{"n", i}}, onSuccess(outcomes.last()),
                        onFailure(outcomes.last()));
        }
        // Six held on the server means the other three are waiting on the client's side.
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == Turns; }, 30000));

        // Sent once the requests wait, so that a picture's stall falls within their wait.
        struct Pictured {
            // Atomic, so the main thread can read the counts whichever thread the transport calls
            // back on.
            std::atomic<int> ended{0};
            std::atomic<int> timedOut{0};
        };
        // Shared, so the callbacks keep the counters alive even if they run after the test has
        // returned.
        const auto pictured = std::make_shared<Pictured>();
        HttpTransport& transport = HttpTransport::shared();
        std::vector<quint64> pictureIds;
        for (int i = 0; i < Pictures; ++i) {
            HttpTransport::Request request;
            request.url = QUrl(server->baseUrl() + "pictures/turns?n=" + QString::number(i));
            // The first value is the stall time taken from the row; the other two are the same in
            // both rows.
            request.rules = {pictureStallMs, 0, 4 * 1024 * 1024};
            request.lane = HttpTransport::Lane::Pictures;
            // start returns an id that is later passed to cancel.
            pictureIds.push_back(transport.start(request, [pictured](HttpTransport::Result&& r) {
                if (r.error && r.error->code() == UrlLoading::TimedOut)
                    ++pictured->timedOut;
                ++pictured->ended;
            }));
        }
        // Both pictures are on the server before any waiting starts, so their stall falls inside
        // the requests' wait.
        QVERIFY(server->waitForHits("GET", "/pictures/turns", Pictures));
        const auto allArrived = [&] {
            return std::all_of(outcomes.begin(), outcomes.end(),
                               [](const OutcomePtr& o) { return o->calls > 0; });
        };
        if (requestsAnswered) {
            // Row one: both pictures have to end, and both with TimedOut, while the requests are
            // still held, proving a picture stall fails no request.
            QVERIFY(QTest::qWaitFor([&] { return pictured->ended == Pictures; }, 30000));
            QCOMPARE(pictured->timedOut.load(), Pictures);
            // Releasing the six held replies frees connections, so the three queued requests go
            // out and get the route's answer.
            server->releaseAll();
        }
        QVERIFY(QTest::qWaitFor(allArrived, 30000));
        for (const OutcomePtr& outcome : std::as_const(outcomes)) {
            QCOMPARE(outcome->calls, 1);
            if (requestsAnswered)
                QVERIFY(outcome->succeeded);
            else
                QCOMPARE(outcome->error.code(), UrlLoading::TimedOut);
        }
        // Nine hits when the requests are answered; six when they stall, because the queued three
        // are never sent.
        QCOMPARE(server->hits("GET", "/api/turns"), requestsAnswered ? Turns + Queued : Turns);
        if (picturesFlow)
            QCOMPARE(pictured->ended.load(), 0); // still flowing
        // Ends pictures still in flight; in row one they have already ended.
        for (const quint64 id : pictureIds)
            transport.cancel(id);
        // Each cancelled picture still gets its callback, so ended reaches Pictures in both rows.
        QVERIFY(QTest::qWaitFor([&] { return pictured->ended == Pictures; }, 30000));
    }

    // A name that does not resolve: on a working network the server cannot be found; with no
    // route out, as the app's reachability reads it, the phone says it is offline.
    void unresolvedNameReadsAsTheRouteSays_data() {
        QTest::addColumn<bool>("routeOut");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("a working network")
            << true << int(UrlLoading::CannotFindHost) << "未能找到使用指定主机名的服务器。";
        QTest::newRow("no route out")
            << false << int(UrlLoading::NotConnectedToInternet) << "似乎已断开与互联网的连接。";
    }
    void unresolvedNameReadsAsTheRouteSays() {
        QFETCH(bool, routeOut);
        QFETCH(int, code);
        QFETCH(QString, text);
        // Forces the route-out answer for this row.
        Reachability::setOverride(routeOut, false);
        // The destructor clears the override even when a QVERIFY returns from the test early.
        struct Restore {
            ~Restore() { Reachability::clearOverride(); }
        } restore;
        const auto outcome = std::make_shared<Outcome>();
        // A name reserved never to resolve.
        client->GET("https://sproutway.invalid/api/user/login", {}, onSuccess(outcome),
                    onFailure(outcome));
        QVERIFY(arrived(outcome));
        // Both code and message follow the route: CannotFindHost when there is a route out,
        // NotConnectedToInternet when there is none.
        QCOMPARE(outcome->error, Error(UrlLoading::Domain, code, text));
    }

    // Pictures take turns of their own for a server's connections: however many of them the
    // server holds, a request's reply never waits behind them.
    void requestsNeverWaitBehindPictures() {
        FixtureReply held = FixtureServer::json("{}");
        held.hold = true;
        server->setReply("GET", "/pictures/held", held);
        server->setReply("GET", "/api/now", FixtureServer::json("{}"));
        HttpTransport& transport = HttpTransport::shared();
        std::vector<quint64> pictures;
        // Eight pictures, all held by the server.
        for (int i = 0; i < 8; ++i) {
            HttpTransport::Request picture;
            picture.url = QUrl(server->baseUrl() + "pictures/held?n=" + QString::number(i));
            // Zero here lets the held pictures wait as long as the test lasts.
            picture.rules = {0, 0, 4 * 1024 * 1024}; // held for as long as the test likes
            picture.lane = HttpTransport::Lane::Pictures;
            pictures.push_back(transport.start(picture, [](HttpTransport::Result&&) {}));
        }
        // Waits until at least four pictures are on the server before the request goes out.
        QTRY_VERIFY_WITH_TIMEOUT(server->heldCount() >= 4, 30000);
        const OutcomePtr outcome = request(false, "api/now");
        QVERIFY(outcome->succeeded);
        // Still exactly four held after the request was answered: the other four pictures wait for
        // the Pictures lane, and the request did not wait behind any of them.
        QCOMPARE(server->heldCount(), 4);
        // Frees the held and queued pictures before cleanup.
        for (const quint64 id : pictures)
            transport.cancel(id);
    }

    // Held until the request is on the server, then answered: late, within the stall time.
    void delayedAnswerWithinTimeoutSucceeds() {
        // A 60 s stall time, so only a wrong time-out, not the test's own wait, could fail the
        // request.
        client->setTransferTimeout(60000);
        FixtureReply late = FixtureServer::json("{\"late\":true}");
        late.hold = true;
        server->setReply("GET", "/api/late", late);
        const auto outcome = std::make_shared<Outcome>();
        const auto task =
            client->GET(server->baseUrl() + "api/late", {}, onSuccess(outcome), onFailure(outcome));
        // Released only once the request is on the server, so the reply really comes late.
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 1; }, 30000));
        server->releaseAll();
        QVERIFY(arrived(outcome));
        QVERIFY(outcome->succeeded);
    }

    // The cap fails the request as soon as the announced length or the bytes received pass it,
    // and the client stops reading: the server can push little beyond what system buffers hold.
    void oversizedBodyFailsWithoutBuffering_data() {
        QTest::addColumn<bool>("endless");
        QTest::newRow("endless body, no length") << true;
        QTest::newRow("announced length over the cap") << false;
    }
    void oversizedBodyFailsWithoutBuffering() {
        QFETCH(bool, endless);
        // 64 KiB cap; Endless is 256 MiB of streamed bytes, far more than any buffer holds.
        constexpr qint64 Cap = 64 * 1024;
        constexpr qint64 Endless = qint64(256) * 1024 * 1024;
        client->setMaximumBodySize(Cap);
        // One byte over the cap: 65,537 bytes.
        FixtureReply big = FixtureServer::json(QByteArray(Cap + 1, ' '));
        if (endless)
            big.streamBytes = Endless;
        server->setReply("GET", "/api/big", big);
        // The synchronous lookup gets the same oversized reply, checking that it shares the cap.
        server->setReply("GET", "/gate.php", big);

        const OutcomePtr outcome = request(false, "api/big");
        QCOMPARE(outcome->calls, 1);
        QCOMPARE(outcome->error, Error(UrlLoading::Domain, UrlLoading::DataLengthExceedsMaximum,
                                       QString("资源超过了最大大小。")));
        // Run from a worker thread, like every getSynchronously call here.
        const HttpClient::RawResult lookup = lookupFromWorker("gate.php?version=3");
        QVERIFY(lookup.error);
        QCOMPARE(lookup.error->code(), int(UrlLoading::DataLengthExceedsMaximum));
        // A body over the cap yields an error and no body, not a truncated one.
        QVERIFY(lookup.body.isEmpty());
        // Both endless replies together could push 512 MB; a client that stopped reading took
        // its cap plus what socket buffers absorb.
        QVERIFY2(server->bytesStreamed() < Endless / 8,
                 qPrintable(QString::number(server->bytesStreamed())));

        // A reply within the cap still arrives whole.
        server->setReply("GET", "/api/fits", FixtureServer::json(QByteArray(Cap - 2, ' ') + "{}"));
        QVERIFY(request(false, "api/fits")->succeeded);
    }

    // A byte every few milliseconds keeps restarting the stall timer; the deadline ends the
    // transfer all the same, as a time-out, for tasks and for the gateway lookup alike.
    void drippedBodyMeetsTheDeadline() {
        // A 10 s stall time that the drip keeps resetting, against a 300 ms deadline for the whole
        // transfer.
        client->setTransferTimeout(10000);
        client->setTransferDeadline(300);
        FixtureReply dripped =
            FixtureServer::json(R"({"stateCode":0,"pad":")" + QByteArray(2000, 'x') + R"("})");
        dripped.dripMs = 10; // 20 s for the whole body
        server->setReply("GET", "/api/drip", dripped);
        server->setReply("GET", "/gate.php", dripped);

        std::shared_ptr<HttpTask> task;
        // The deadline gives the same TimedOut error as a stall.
        const OutcomePtr outcome = request(false, "api/drip", {}, &task);
        QCOMPARE(outcome->calls, 1);
        QCOMPARE(outcome->error,
                 Error(UrlLoading::Domain, UrlLoading::TimedOut, QString("请求超时。")));
        // Like a stall, hitting the deadline does not mark the task cancelled.
        QVERIFY(!task->isCancelled());
        // The synchronous lookup is held to the same deadline.
        const HttpClient::RawResult lookup = lookupFromWorker("gate.php");
        QVERIFY(lookup.error);
        QCOMPARE(lookup.error->code(), int(UrlLoading::TimedOut));
    }

    // Every hop passes the address rule before it is contacted: 0.0.0.0 reaches this machine
    // but is not a loopback address, so it stands for any plain-http host.
    void redirectsFollowTheAddressRule_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("followed");
        // %1 is replaced by the server's port before the Location header is set.
        QTest::newRow("loopback http") << "http://127.0.0.1:%1/api/target" << true;
        // A relative Location resolves against the same loopback server, so it is followed too.
        QTest::newRow("relative") << "/api/target" << true;
        QTest::newRow("plain http elsewhere") << "http://0.0.0.0:%1/api/target" << false;
    }
    void redirectsFollowTheAddressRule() {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        const QByteArray location = target.arg(server->port()).toUtf8();
        FixtureReply moved = FixtureServer::json({}, 302);
        moved.headers = {{"Location", location}};
        server->setReply("GET", "/api/moved", moved);
        // The gateway path answers with the same redirect, so the lookup goes through the same
        // rule.
        server->setReply("GET", "/gate.php", moved);
        server->setReply("GET", "/api/target", FixtureServer::json(R"({"stateCode":0})"));

        const OutcomePtr outcome = request(false, "api/moved");
        const HttpClient::RawResult lookup = lookupFromWorker("gate.php?version=3");
        if (followed) {
            QVERIFY(outcome->succeeded);
            QCOMPARE(outcome->value["stateCode"], QJsonValue(0));
            QVERIFY(!lookup.error);
            QCOMPARE(lookup.body, QByteArray(R"({"stateCode":0})"));
            // Two hits on the target: one from the task and one from the lookup.
            QCOMPARE(server->hits("GET", "/api/target"), 2);
        } else {
            QVERIFY(!outcome->succeeded);
            // The redirect to plain http on a non-loopback address fails with
            // SecureConnectionRequired.
            QCOMPARE(outcome->error.code(), int(UrlLoading::SecureConnectionRequired));
            QCOMPARE(outcome->error.localizedDescription(),
                     QString("需要安全连接，因此无法载入资源。"));
            QVERIFY(lookup.error);
            QCOMPARE(lookup.error->code(), int(UrlLoading::SecureConnectionRequired));
            // No hit at all, so the refused hop was checked before it was contacted.
            QCOMPARE(server->hits("GET", "/api/target"), 0);
        }
    }

    void explicitCancelGivesCancelled() {
        FixtureReply held = FixtureServer::json("{}");
        held.hold = true;
        server->setReply("GET", "/api/held", held);
        auto outcome = std::make_shared<Outcome>();
        const auto task =
            client->GET(server->baseUrl() + "api/held", {}, onSuccess(outcome), onFailure(outcome));
        // Waits until the request is on the server and held, so the cancel ends a transfer in
        // progress.
        QVERIFY(server->waitForHits("GET", "/api/held", 1));
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 1; }, 30000));
        task->cancel();
        // A second cancel has to be harmless and produce no second callback.
        task->cancel();
        QVERIFY(arrived(outcome));
        QVERIFY(task->isCancelled());
        // An explicit cancel gives Cancelled and marks the task, unlike a time-out.
        QCOMPARE(outcome->error,
                 Error(UrlLoading::Domain, UrlLoading::Cancelled, QString("已取消")));
        // The server sees the client go away; a late release reaches no one.
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 0; }, 5000));
        QCoreApplication::sendPostedEvents();
        // After flushing posted events there is still exactly one delivery.
        QCOMPARE(outcome->calls, 1);
    }

    void connectionRefused() {
        auto outcome = std::make_shared<Outcome>();
        // Nothing listens on that port, so the connection is refused.
        client->GET(QString("http://127.0.0.1:%1/api/x").arg(FixtureServer::unusedPort()), {},
                    onSuccess(outcome), onFailure(outcome));
        QVERIFY(arrived(outcome));
        QCOMPARE(outcome->error.domain(), UrlLoading::Domain);
        QCOMPARE(outcome->error.code(), int(UrlLoading::CannotConnectToHost));
    }

    void connectionLostMidBody() {
        FixtureReply cut =
            FixtureServer::json(QByteArray(R"({"payload":")") + QByteArray(4000, 'x') + "\"}");
        // The server closes the socket partway through the body.
        cut.closeMidBody = true;
        server->setReply("GET", "/api/cut", cut);
        const OutcomePtr outcome = request(false, "api/cut");
        QVERIFY(!outcome->succeeded);
        QCOMPARE(outcome->error.domain(), UrlLoading::Domain);
        // A body cut off mid-transfer gives NetworkConnectionLost, not a JSON error.
        QCOMPARE(outcome->error.code(), int(UrlLoading::NetworkConnectionLost));
    }

    void invalidAddressFails() {
        auto outcome = std::make_shared<Outcome>();
        // The blank makes the host name invalid.
        const auto task =
            client->GET("http://exa mple.com/", {}, onSuccess(outcome), onFailure(outcome));
        // GET still returns a task for a bad URL; the failure arrives later through the callback.
        QVERIFY(task);
        QVERIFY(arrived(outcome));
        QCOMPARE(outcome->error.code(), int(UrlLoading::BadURL));
    }

    void getSynchronouslyFromWorker() {
        server->setReply("GET", "/gate.php", FixtureServer::json(R"({"stateCode":0,"url":"u"})"));
        server->setReply("GET", "/missing", FixtureServer::json(R"({"e":1})", 404));
        HttpClient::RawResult ok, missing, refused;
        std::thread worker([&] {
            ok = client->getSynchronously(QUrl(server->baseUrl() + "gate.php?version=3"));
            missing = client->getSynchronously(QUrl(server->baseUrl() + "missing"));
            refused = client->getSynchronously(
                QUrl(QString("http://127.0.0.1:%1/gate.php").arg(FixtureServer::unusedPort())));
        });
        worker.join();
        // getSynchronously returns status and body as they are; a 404 is no error at this level.
        QCOMPARE(ok.status, 200);
        QCOMPARE(ok.body, QByteArray(R"({"stateCode":0,"url":"u"})"));
        QVERIFY(!ok.error);
        QCOMPARE(missing.status, 404);
        QCOMPARE(missing.body, QByteArray(R"({"e":1})"));
        QVERIFY(!missing.error);
        // Only a transport failure, here a refused connection, sets error.
        QVERIFY(refused.error);
        QCOMPARE(refused.error->code(), int(UrlLoading::CannotConnectToHost));
    }

    // Workers go on starting requests while the client shuts down: each call returns, none calls
    // back after the shut-down, and a later lookup fails at once with the shut-down error.
    void requestsStartedFromWorkersDuringShutDownReturn() {
        server->setReply("GET", "/ping", FixtureServer::json("{}"));
        // Atomics, since three workers and the main thread share them.
        std::atomic<int> started = 0;
        std::atomic<bool> stop = false;
        std::vector<std::thread> workers;
        for (int w = 0; w < 3; ++w)
            workers.emplace_back([&] {
                while (!stop.load()) {
                    // Null callbacks are accepted; these calls only have to return.
                    client->GET(server->baseUrl() + "ping", {}, nullptr, nullptr);
                    ++started;
                }
            });
        // QTRY_VERIFY spins the event loop while the workers keep starting requests.
        QTRY_VERIFY(started.load() > 20);
        client->shutDown();
        const int atShutDown = started.load();
        // At least 20 more calls return after shutDown, so starting a request after the shut-down
        // does not block.
        QTRY_VERIFY(started.load() > atShutDown + 20); // still returning, at once
        stop = true;
        for (std::thread& worker : workers)
            worker.join();
        HttpClient::RawResult late;
        std::thread lookup(
            [&] { late = client->getSynchronously(QUrl(server->baseUrl() + "ping")); });
        lookup.join();
        // A lookup started after shutDown fails instead of waiting.
        QVERIFY(late.error);
    }

    void getSynchronouslyTimesOut() {
        // The synchronous lookup uses the same stall time as tasks.
        client->setTransferTimeout(200);
        FixtureReply held = FixtureServer::json("{}");
        held.hold = true;
        server->setReply("GET", "/gate.php", held);
        const HttpClient::RawResult result = lookupFromWorker("gate.php");
        QVERIFY(result.error);
        QCOMPARE(result.error->code(), int(UrlLoading::TimedOut));
    }

    void gatewayRouteAnswersApiUrl() {
        // No route is set here; the fixture answers the gateway path itself, with a url field
        // equal to apiUrl.
        const HttpClient::RawResult result = lookupFromWorker("gate.php?version=3");
        QCOMPARE(result.status, 200);
        QCOMPARE(Json::parse(result.body)["url"].toString(), server->apiUrl());
    }

    void fixtureServesQueuedThenRouteThenHeld() {
        // Queued replies are used once each, in order, before the route, which then answers every
        // later hit: 1, 2, 3, 3.
        server->queueReplies("GET", "/api/seq",
                             {FixtureServer::json("1"), FixtureServer::json("2")});
        server->setReply("GET", "/api/seq", FixtureServer::json("3"));
        QList<QJsonValue> values;
        for (int i = 0; i < 4; ++i)
            values.append(request(false, "api/seq")->value);
        QCOMPARE(values, (QList<QJsonValue>{1, 2, 3, 3}));
        QCOMPARE(server->hits("GET", "/api/seq"), 4);
        // A path with no reply configured is answered outside 2xx, so it fails with
        // BadServerResponse.
        QCOMPARE(request(false, "api/unknown")->error.code(), int(UrlLoading::BadServerResponse));

        // An envelope reply wraps the object as data next to stateCode 0, as the checks below
        // show.
        FixtureReply held = FixtureServer::envelope(0, QJsonObject{{"k", "v"}});
        held.hold = true;
        server->setReply("POST", "/api/held", held);
        auto first = std::make_shared<Outcome>();
        auto second = std::make_shared<Outcome>();
        client->POST(server->baseUrl() + "api/held", {}, onSuccess(first), onFailure(first));
        // The second POST is sent only once the first is held, so the order on the server is
        // known.
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 1; }, 30000));
        client->POST(server->baseUrl() + "api/held", {}, onSuccess(second), onFailure(second));
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 2; }, 5000));
        // Releasing one held reply frees the earliest, the first POST; the second stays held.
        server->releaseHeld(1);
        QCOMPARE(server->heldCount(), 1);
        QVERIFY(arrived(first));
        QCOMPARE(first->value["data"]["k"], QJsonValue("v"));
        // Still undelivered while its reply is held.
        QCOMPARE(second->calls, 0);
        server->releaseAll();
        QVERIFY(arrived(second));
        QCOMPARE(second->value["stateCode"], QJsonValue(0));

        // reset clears routes, queued replies and the request log, so api/seq is unknown again.
        server->reset();
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(request(false, "api/seq")->error.code(), int(UrlLoading::BadServerResponse));
    }

    // A server that keeps connections open answers the first request on each and closes one
    // that brings a second, as a server does that drops an idle connection just as a request
    // comes. A GET may be sent again on a new connection; a POST never goes out twice.
    void aWriteIsNeverSentAgainOnAReusedConnection() {
        QTcpServer keepAlive;
        QVERIFY(keepAlive.listen(QHostAddress::LocalHost));
        QList<QByteArray> received;
        connect(&keepAlive, &QTcpServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket* socket = keepAlive.nextPendingConnection()) {
                // Per connection, so each socket answers its first request and aborts on its
                // second.
                auto answered = std::make_shared<bool>(false);
                connect(socket, &QTcpSocket::readyRead, socket, [&, socket, answered] {
                    const QByteArray request = socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return; // the test's requests come whole
                    // Records only the method, the text before the first blank.
                    received.append(request.left(request.indexOf(' ')));
                    if (*answered) {
                        // A second request on the same connection is cut off unanswered, as if the
                        // server had dropped the idle connection.
                        socket->abort();
                        return;
                    }
                    *answered = true;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Content-Length: 2\r\n\r\n{}");
                });
                // Each socket deletes itself once the peer disconnects.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(keepAlive.serverPort());
        const auto send = [&](bool post) {
            auto outcome = std::make_shared<Outcome>();
            if (post)
                client->POST(base + "write", {{"a", 1}}, onSuccess(outcome), onFailure(outcome));
            else
                client->GET(base + "read", {}, onSuccess(outcome), onFailure(outcome));
            if (!arrived(outcome))
                qWarning("no callback");
            return outcome;
        };
        QVERIFY(send(false)->succeeded); // leaves an open connection behind
        // The POST succeeds although a reused connection would have been aborted.
        QVERIFY(send(true)->succeeded);
        // One POST received and a success together mean the write went out once, on a connection
        // that had not already served a request.
        QCOMPARE(received.count("POST"), 1);
    }

    void destructionDeliversNothingAndReleasesWaiters() {
        FixtureReply held = FixtureServer::json("{}");
        held.hold = true;
        server->setReply("GET", "/api/held", held);
        // The gateway path is held too, so the lookup blocks until the client is destroyed.
        server->setReply("GET", "/gate.php", held);
        auto outcome = std::make_shared<Outcome>();
        client->GET(server->baseUrl() + "api/held", {}, onSuccess(outcome), onFailure(outcome));
        HttpClient::RawResult result;
        std::thread waiter(
            [&] { result = client->getSynchronously(QUrl(server->baseUrl() + "gate.php")); });
        // If a check fails early, the guard destroys the client to release the waiter before
        // joining it; destroying a joinable std::thread would end the program.
        const auto joinWaiter = qScopeGuard([&] {
            if (waiter.joinable()) {
                client.reset(); // releases the waiter
                waiter.join();
            }
        });
        // Two held: the first GET and the lookup.
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 2; }, 5000));
        // A second GET sharing the same Outcome, so a delivery from either would show in its
        // count.
        const auto task =
            client->GET(server->baseUrl() + "api/held", {}, onSuccess(outcome), onFailure(outcome));
        QVERIFY(QTest::qWaitFor([&] { return server->heldCount() == 3; }, 5000));
        // Destroys the client while three replies are held.
        client.reset();
        // Returns because destroying the client released the blocked lookup.
        waiter.join();
        task->cancel(); // the client is gone: nothing to abort, no crash
        QVERIFY(result.error);
        // The released lookup gets an error, but not Cancelled.
        QVERIFY(result.error->code() != UrlLoading::Cancelled);
        QCoreApplication::sendPostedEvents();
        // Neither task calls back after the client is destroyed, even after posted events are
        // flushed.
        QCOMPARE(outcome->calls, 0);
    }
};

// Creates a QCoreApplication without a GUI and runs every private slot of HttpClientTest.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "tst_httpclient.moc"
