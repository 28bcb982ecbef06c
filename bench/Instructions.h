// Instruction counts for the start-up benchmarks, which do not depend on the machine's load as
// wall times do. With SPW_BENCH_INSTRUCTIONS naming a folder, each side's child runs under
// valgrind's callgrind (every thread counted, from the process's first instruction) with
// SPW_BENCH_EXIT_AT_FRAME set, so that both sides end right after the counted frame (see
// FrameProbe.h); the figure is the count of the whole run, in millions.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace Instructions {

inline QString folder() {
    return qEnvironmentVariable("SPW_BENCH_INSTRUCTIONS");
}

inline bool counting() {
    return !folder().isEmpty();
}

// The command line that runs `program` under callgrind, its counts written to `outFile`, with
// the options SPW_BENCH_CALLGRIND adds (e.g. "--separate-threads=yes" for a profile by thread).
inline QStringList wrapped(const QString& outFile, const QString& program,
                           const QStringList& arguments) {
    QStringList command{QStringLiteral("valgrind"), QStringLiteral("--tool=callgrind"),
                        QStringLiteral("--callgrind-out-file=") + outFile};
    command
        << qEnvironmentVariable("SPW_BENCH_CALLGRIND").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return command << program << arguments;
}

// The command line of a child: pinned to the CPUs SPW_BENCH_CPUS names (taskset's list, e.g.
// "0,1"), the same for both sides, and under callgrind writing to `outFile` when counting.
inline QStringList command(const QString& program, const QStringList& arguments,
                           const QString& outFile = QString()) {
    QStringList line =
        outFile.isEmpty() ? QStringList{program} + arguments : wrapped(outFile, program, arguments);
    const QString cpus = qEnvironmentVariable("SPW_BENCH_CPUS");
    if (!cpus.isEmpty())
        line = QStringList{QStringLiteral("taskset"), QStringLiteral("-c"), cpus} + line;
    return line;
}

inline bool pinned() {
    return !qEnvironmentVariableIsEmpty("SPW_BENCH_CPUS");
}

// The wall-time target: `quiet`, or SPW_BENCH_TARGET where the run sets its own (a loaded
// machine's).
inline double wallTarget(double quiet) {
    const double asked = qEnvironmentVariable("SPW_BENCH_TARGET").toDouble();
    return asked > 0 ? asked : quiet;
}

// Sets what a counted child needs in its environment.
inline void prepare(QProcessEnvironment& environment) {
    environment.insert(QStringLiteral("SPW_BENCH_EXIT_AT_FRAME"), QStringLiteral("1"));
    // A valgrind run is some fifty times slower: the children's own time limits stretch.
    environment.insert(QStringLiteral("SPW_BENCH_WRAP"), QStringLiteral("valgrind"));
}

// A fresh output file in the folder for one run, named after what it counts.
inline QString outFile(const QString& what) {
    QDir().mkpath(folder());
    static int runs = 0;
    return QDir(folder()).filePath(QStringLiteral("callgrind.%1.%2").arg(what).arg(++runs));
}

// The instructions of one callgrind output: its "summary:" (or "totals:") line; -1 without one.
inline double countIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    double total = -1;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:") || (total < 0 && line.startsWith("totals:")))
            total = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return total;
}

// Millions of instructions the run executed on every thread; -1 when callgrind wrote nothing.
// Threads counted apart (--separate-threads=yes) each have a file, "<outFile>-<thread>".
inline double millions(const QString& outFile) {
    if (const double whole = countIn(outFile); whole >= 0)
        return whole / 1e6;
    const QFileInfo info(outFile);
    double total = 0;
    bool found = false;
    for (const QFileInfo& part :
         info.dir().entryInfoList({info.fileName() + QStringLiteral("-*")}, QDir::Files)) {
        const double count = countIn(part.filePath());
        found = found || count >= 0;
        total += std::max(0.0, count);
    }
    return found ? total / 1e6 : -1;
}

} // namespace Instructions
