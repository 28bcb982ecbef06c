#include "platform/foundation/Log.h"

#include <QHash>
#include <QMutex>
#include <cstdio>

Q_LOGGING_CATEGORY(spwConsole, "spw.console")

namespace Log {

namespace {
QBasicMutex sinkMutex;
Sink& sinkInUse() {
    static Sink value;
    return value;
}
QtMessageHandler previousHandler = nullptr;
bool installed = false;

// "[level] file:line function: " depends only on where a line is written, so Qt's formatting
// (which parses the pattern and tidies the function's signature every time) runs once per
// place. Places are string literals of the program; the table's size is bounded all the same.
struct Place {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    friend bool operator==(const Place&, const Place&) = default;
};
size_t qHash(const Place& place, size_t seed = 0) {
    return qHashMulti(seed, int(place.type), quintptr(place.file), place.line,
                      quintptr(place.function));
}
QBasicMutex prefixMutex;
QHash<Place, QString>& prefixTable() {
    static QHash<Place, QString> value;
    return value;
}
constexpr qsizetype MaximumPlaces = 4096;

QString formatted(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A pattern from the environment may carry what changes from line to line (time, thread).
    static const bool ownPattern = !qEnvironmentVariableIsSet("QT_MESSAGE_PATTERN");
    if (!ownPattern)
        return qFormatLogMessage(type, context, message);
    const Place place{type, context.file, context.line, context.function};
    QString prefix;
    {
        QMutexLocker lock(&prefixMutex);
        const QHash<Place, QString>& table = prefixTable();
        if (const auto it = table.constFind(place); it != table.constEnd())
            prefix = *it;
    }
    if (prefix.isNull()) {
        prefix = qFormatLogMessage(type, context, QString());
        QMutexLocker lock(&prefixMutex);
        QHash<Place, QString>& table = prefixTable();
        if (table.size() >= MaximumPlaces)
            table.clear();
        table.insert(place, prefix);
    }
    return prefix + message;
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QString line = formatted(type, context, message);
    Sink sink;
    {
        QMutexLocker lock(&sinkMutex);
        sink = sinkInUse();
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
    sinkInUse() = std::move(sink);
}

} // namespace Log
