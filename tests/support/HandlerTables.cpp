/*
 * Helpers for Qt data-driven tests of request handlers, in three table layouts, each with a column
 * adder and functions that read the current row through QFETCH. Setup rows build a handler and
 * check either its refusal or its method, path and parameters, without sending anything. Data-step
 * rows make the server answer the route with a stateCode 0 envelope around the row's data, then
 * send; the caller waits and checks the outcome with verifyDataStepOutcome() or
 * verifyJsonResult(). Encoding rows send a request and decode the last matching recorded request
 * to compare its fields. Any function that calls QFETCH must run in a test whose data function
 * used the matching add*Columns().
 */
#include "support/HandlerTables.h"

#include "platform/foundation/Json.h"
#include "support/FixtureServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <algorithm>

namespace HandlerTables {

namespace {
// '+' becomes a space before percent-decoding, so "a=x+y%21" gives a → "x y!"; pairs with no '='
// or an empty name are dropped, and a repeated name keeps its last value.
QMap<QString, QString> formDecoded(const QByteArray& encoded) {
    QMap<QString, QString> fields;
    for (const QByteArray& pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray part) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
        };
        if (eq > 0)
            fields.insert(decode(pair.left(eq)), decode(pair.mid(eq + 1)));
    }
    return fields;
}
} // namespace

void addSetupColumns() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("refusal");
}

void accepted(const char* name, const QString& method, const QString& path,
              const QVariantMap& params, const Build& build) {
    QTest::newRow(name) << build << method << path << params << QString();
}

void refused(const char* name, const QString& refusal, const Build& build) {
    QTest::newRow(name) << build << QString() << QString() << QVariantMap() << refusal;
}

void verifySetupRow() {
    QFETCH(Build, build);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QVariantMap, params);
    QFETCH(QString, refusal);
    const auto handler = build();
    // A non-empty refusal means the handler must refuse when built: error code -1, the row's text
    // as its description, and no path.
    if (!refusal.isEmpty()) {
        QVERIFY(handler->error());
        QCOMPARE(handler->error()->code(), -1);
        QCOMPARE(handler->error()->localizedDescription(), refusal);
        QVERIFY(handler->path().isEmpty());
        return;
    }
    QVERIFY(!handler->error());
    // The method is inferred: handlers that send a form count as POST, all others as GET; absent
    // params compare as an empty map.
    QCOMPARE(handler->sendsForm() ? QString("POST") : QString("GET"), method);
    QCOMPARE(handler->path(), path);
    QCOMPARE(handler->params().value_or(QVariantMap()), params);
}

void addDataStepColumns() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QJsonValue>("data");
    QTest::addColumn<QString>("result");
}

CompletionRecorder sendDataStepRow(FixtureServer& server) {
    QFETCH(Build, build);
    QFETCH(QByteArray, method);
    QFETCH(QString, route);
    QFETCH(QJsonValue, data);
    // Replaces any earlier reply on the route with a stateCode 0 envelope around the row's data.
    server.setReply(method, route, FixtureServer::envelope(0, data));
    // Returns without waiting; the caller waits and checks the outcome.
    return CompletionRecorder::send(build());
}

void verifyJsonResult(const CompletionRecorder& recorder, const QString& result) {
    verifyDataStepOutcome(recorder, result, [](const QVariant& handedOn) {
        // Compact JSON gives one spelling per value, so a result can be compared as text such as
        // {"a":1}.
        return QString::fromUtf8(Json::compact(handedOn.value<QJsonValue>()));
    });
}

void verifyDataStepOutcome(const CompletionRecorder& recorder, const QString& expected,
                           const std::function<QString(const QVariant&)>& describe) {
    QCOMPARE(recorder.calls(), 1);
    // "invalid" is a marker, not a result: the send must fail with code -1 and the fixed
    // data-error text, while the raw JSON still holds stateCode.
    if (expected == QLatin1String("invalid")) {
        QVERIFY(recorder.error());
        QCOMPARE(recorder.error()->code(), -1);
        QCOMPARE(recorder.error()->localizedDescription(), QStringLiteral("返回数据错误"));
        QVERIFY(recorder.jsonResult().toObject().contains(QStringLiteral("stateCode")));
    } else {
        QVERIFY(!recorder.error());
        QCOMPARE(describe(recorder.result()), expected);
    }
}

void addEncodingColumns() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QVariantMap>("fields");
}

void verifyEncodingRow(FixtureServer& server) {
    QFETCH(Build, build);
    QFETCH(QByteArray, method);
    QFETCH(QString, route);
    QFETCH(QVariantMap, fields);
    server.setReply(method, route, FixtureServer::envelope(0, QJsonArray()));
    CompletionRecorder recorder = CompletionRecorder::send(build());
    QVERIFY(recorder.wait());
    QVERIFY(!recorder.error());

    const QList<RecordedRequest> requests = server.requests();
    // Searches from the end, so the latest request on the route is checked even if an earlier one
    // was sent there too.
    const auto sent = std::find_if(requests.crbegin(), requests.crend(), [&](const auto& r) {
        return r.method == method && r.path == route;
    });
    QVERIFY(sent != requests.crend());
    const qsizetype question = sent->target.indexOf('?');
    // GET fields are read from the query after '?', and other methods' fields from the body; a GET
    // must carry a query, and other methods must have no '?' in their target.
    const QByteArray encoded = method == "GET" ? sent->target.mid(question + 1) : sent->body;
    QVERIFY(method == "GET" ? question > 0 : question < 0);
    const QMap<QString, QString> read = formDecoded(encoded);
    // Only the row's fields are compared, so extra fields pass, and a field that was not sent
    // reads as an empty string.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QCOMPARE(read.value(it.key()), it.value().toString());
}

} // namespace HandlerTables
