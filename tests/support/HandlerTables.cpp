#include "support/HandlerTables.h"

#include "platform/foundation/Json.h"
#include "support/FixtureServer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace HandlerTables {

void addSetupColumns() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("refusal");
}

void verifySetupRow() {
    QFETCH(Build, build);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QVariantMap, params);
    QFETCH(QString, refusal);
    const auto handler = build();
    if (!refusal.isEmpty()) {
        QVERIFY(handler->error());
        QCOMPARE(handler->error()->code(), -1);
        QCOMPARE(handler->error()->localizedDescription(), refusal);
        QVERIFY(handler->path().isEmpty());
        return;
    }
    QVERIFY(!handler->error());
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
    server.setReply(method, route, FixtureServer::envelope(0, data));
    return CompletionRecorder::send(build());
}

void verifyJsonResult(const CompletionRecorder& recorder, const QString& result) {
    QCOMPARE(recorder.calls(), 1);
    if (result == QLatin1String("invalid")) {
        QVERIFY(recorder.error());
        QCOMPARE(recorder.error()->localizedDescription(), QStringLiteral("返回数据错误"));
        QVERIFY(recorder.jsonResult().toObject().contains(QStringLiteral("stateCode")));
        return;
    }
    QVERIFY(!recorder.error());
    QCOMPARE(QString::fromUtf8(Json::compact(recorder.jsonResult())), result);
}

} // namespace HandlerTables
