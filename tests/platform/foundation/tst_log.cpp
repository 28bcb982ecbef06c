#include "platform/foundation/Log.h"

#include "platform/foundation/DeploymentSettings.h"

#include <QTest>

// A line reads as Qt's own formatting of it, whichever place wrote it and however often.
class LogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesReadAsQtFormatsThem() {
        QStringList lines;
        Log::setSink([&](QtMsgType, const QString& line) { lines.append(line); });
        const auto first = std::source_location::current();
        const auto second = std::source_location::current();
        const QList<std::pair<std::source_location, QString>> written{
            {first, "one"}, {second, "two"}, {first, "three"}, {first, "中文 line"}};
        for (const auto& [where, message] : written)
            Log::errorAt(where, message);
        int consoleLine = 0;
        for (const char* message : {"console", "console again"}) {
            SPWLogConsole(QString::fromUtf8(message));
            consoleLine = __LINE__ - 1;
        }
        Log::setSink({});

        QStringList expected;
        for (const auto& [where, message] : written) {
            const QMessageLogContext context(where.file_name(), int(where.line()),
                                             where.function_name(), "default");
            expected.append(qFormatLogMessage(QtCriticalMsg, context, message));
        }
        for (const QString& message : {QString("console"), QString("console again")}) {
            const QMessageLogContext context(__FILE__, consoleLine, Q_FUNC_INFO, "spw.console");
            expected.append(qFormatLogMessage(QtInfoMsg, context, message));
        }
        QCOMPARE(lines, expected);
        QVERIFY(lines.first().startsWith("[E] "));
        QVERIFY(lines.last().startsWith("[I] "));
    }

    // A line names the file it was written from by its place in the checkout, in the library as
    // in the test, so that no program names the folder it was built from.
    void linesNameFilesFromTheCheckoutsRoot() {
        QStringList lines;
        Log::setSink([&](QtMsgType, const QString& line) { lines.append(line); });
        SPWLogError("from the test");
        DeploymentSettings::instance().load(QStringLiteral("/nonexistent/deployment.ini"));
        Log::setSink({});

        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("[E] tests/platform/foundation/tst_log.cpp:"),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith("[E] src/platform/foundation/DeploymentSettings.cpp:"),
                 qPrintable(lines[1]));
    }
};

QTEST_GUILESS_MAIN(LogTest)
#include "tst_log.moc"
