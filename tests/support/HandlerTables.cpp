#include "support/HandlerTables.h"

#include "support/FixtureServer.h"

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

} // namespace HandlerTables
