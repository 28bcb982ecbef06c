#include "SandboxServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char* argv[]) {
    // The sandbox shows no window; rendering its pictures must not need a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sproutway_sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves a demo kindergarten to the app on a free loopback port."));
    parser.addHelpOption();
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Folder whose pictures/ holds the demo artwork."),
        QStringLiteral("dir"), SandboxServer::defaultDataDir());
    const QCommandLineOption portFileOption(
        QStringLiteral("port-file"),
        QStringLiteral("File to write the port to once the server answers."),
        QStringLiteral("path"));
    const QCommandLineOption failOption(
        QStringLiteral("fail"),
        QStringLiteral("Answer this endpoint (e.g. school/GetSchoolInfo) with the server's failure "
                       "1003; may be given more than once."),
        QStringLiteral("endpoint"));
    const QCommandLineOption longTextsOption(
        QStringLiteral("long-texts"),
        QStringLiteral("Give every name 30 characters and every free text several lines."));
    parser.addOption(dataOption);
    parser.addOption(portFileOption);
    parser.addOption(failOption);
    parser.addOption(longTextsOption);
    parser.process(app);

    SandboxServer server;
    QString error;
    SandboxServer::Options options;
    options.dataDir = parser.value(dataOption);
    options.failingEndpoints = parser.values(failOption);
    options.longTexts = parser.isSet(longTextsOption);
    if (!server.start(options, &error)) {
        std::fprintf(stderr, "sandbox: %s\n", qPrintable(error));
        return 1;
    }
    if (parser.isSet(portFileOption)) {
        // Written whole or not at all, so a reader never sees half a number.
        QSaveFile file(parser.value(portFileOption));
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray::number(server.port()) + '\n') < 0 || !file.commit()) {
            std::fprintf(stderr, "sandbox: cannot write the port file %s: %s\n",
                         qPrintable(parser.value(portFileOption)), qPrintable(file.errorString()));
            return 1;
        }
    }
    std::printf("sandbox: serving %s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
