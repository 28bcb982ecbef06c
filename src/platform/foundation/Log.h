#pragma once

#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <source_location>

// Diagnostics go through Qt's logging at error level (qCritical) so every line carries file,
// function and line; responses of the request layer go to the console category at info level.
Q_DECLARE_LOGGING_CATEGORY(spwConsole)

#define SPWLogError(...)                                                                           \
    QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC)                     \
            .critical()                                                                            \
            .noquote()                                                                             \
        << QString(__VA_ARGS__)
#define SPWLogConsole(...) qCInfo(spwConsole).noquote() << QString(__VA_ARGS__)

namespace Log {

// An error line placed at a location captured elsewhere: a builder that logs for the code that
// called it names its caller's file, function and line.
inline void errorAt(const std::source_location& where, const QString& message) {
    QMessageLogger(where.file_name(), int(where.line()), where.function_name()).critical().noquote()
        << message;
}

// Installs the message pattern "[level] file:line function: message" and the handler that
// forwards to the current sink. Idempotent.
void install();

// Every formatted line also goes to the sink while one is set (tests capture with it).
using Sink = std::function<void(QtMsgType type, const QString& line)>;
void setSink(Sink sink);

// Longest quote of outside text (a reply, its parameters) that one log line carries.
inline constexpr qsizetype QuoteLimit = 4096;
// `text` when it fits, else its first `limit` characters (never half a surrogate pair) followed
// by "…(N characters)" with the whole length, so a huge reply never becomes a huge line.
QString bounded(const QString& text, qsizetype limit = QuoteLimit);
// The same for a text of `size` characters of which only the beginning was written: `start`
// holds all of it, or at least its first limit + 1 characters.
QString bounded(const QString& start, qsizetype limit, qsizetype size);

} // namespace Log
