#include "platform/foundation/Log.h"

#include <QMutex>
#include <cstdio>

Q_LOGGING_CATEGORY(spwConsole, "spw.console")

namespace Log {

namespace {
QMutex sinkMutex;
Sink currentSink;
QtMessageHandler previousHandler = nullptr;
bool installed = false;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = qFormatLogMessage(type, context, message);
    Sink sink;
    {
        QMutexLocker lock(&sinkMutex);
        sink = currentSink;
    }
    if (sink)
        sink(type, line);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

void install() {
    QMutexLocker lock(&sinkMutex);
    if (installed)
        return;
    installed = true;
    qSetMessagePattern(QStringLiteral(
        "[%{if-debug}D%{endif}%{if-info}I%{endif}%{if-warning}W%{endif}%{if-critical}E%{endif}"
        "%{if-fatal}F%{endif}] %{file}:%{line} %{function}: %{message}"));
    previousHandler = qInstallMessageHandler(handler);
}

QString bounded(const QString& text, qsizetype limit) {
    return bounded(text, limit, text.size());
}

QString bounded(const QString& start, qsizetype limit, qsizetype size) {
    if (size <= limit)
        return start;
    qsizetype cut = qMin(qMax<qsizetype>(0, limit), start.size());
    if (cut > 0 && start.at(cut - 1).isHighSurrogate())
        --cut;
    return start.left(cut) + QStringLiteral("…(%1 characters)").arg(size);
}

void setSink(Sink sink) {
    install();
    QMutexLocker lock(&sinkMutex);
    currentSink = std::move(sink);
}

} // namespace Log
