#pragma once

// Shared by the start-up benchmarks and their bare side: time zero is the launcher's reading of
// the monotonic clock just before it starts the child, handed over in SPW_BENCH_T0_NS (the
// kernel's own start time of a process counts in ticks of 10 ms). Qt Core only, so that the bare
// side links nothing of the app.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <ctime>

namespace LaunchClock {

inline double monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// What the launcher hands the child as its time zero.
inline QString startReading() {
    return QString::number(monotonicNs(), 'f', 0);
}

// Milliseconds since the launcher started this process.
inline double sinceLaunch() {
    return (monotonicNs() - qEnvironmentVariable("SPW_BENCH_T0_NS").toDouble()) / 1e6;
}

inline double residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return -1;
}

} // namespace LaunchClock
