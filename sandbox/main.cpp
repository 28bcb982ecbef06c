/*
 * Starts the demo server from the command line options, then lets SIGTERM, SIGINT or SIGHUP end
 * the Qt event loop through a socket pair instead of killing the process outright. The order is
 * fixed: the server must be listening before the port file is written and before the serving line
 * is printed, so anything waiting on either can connect at once. Any failure along the way prints
 * to stderr and exits with 1.
 */
#include "SandboxServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A stop asked by a signal reaches the event loop through this pair, so that the server stops as
// it does on a normal exit and takes its folder of uploads with it.
int stopSockets[2] = {-1, -1};

// Runs inside the signal handler, so it only calls write, which POSIX allows there. The byte's
// value does not matter, only that the read end becomes readable. The result is ignored because a
// handler has no way to report failure.
void askToStop(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(stopSockets[1], &byte, 1);
}

} // namespace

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
    // A start failure leaves its message in error. Nothing else has been set up yet, so returning
    // 1 is enough.
    if (!server.start(options, &error)) {
        std::fprintf(stderr, "sandbox: %s\n", qPrintable(error));
        return 1;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, stopSockets) != 0) {
        std::perror("sandbox: socketpair");
        return 1;
    }
    QSocketNotifier stopNotifier(stopSockets[0], QSocketNotifier::Read);
    // Data arriving on the read end fires the notifier and quits the loop, so app.exec() returns
    // the normal way.
    QObject::connect(&stopNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = askToStop;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by these signals resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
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
    // Flushed so a parent reading stdout through a pipe sees the line without waiting for the
    // buffer to fill.
    std::printf("sandbox: serving %s\n", qPrintable(server.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
