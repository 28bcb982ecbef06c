// Side-by-side timing for the benchmarks: ours and its bare-Qt counterpart run in turn, pair by
// pair (the order alternating, so that neither side always runs warm or first), and each figure
// is given as its median with the minimum and maximum. The ratio is taken pair by pair, so load
// that other processes put on the machine weighs on both sides of each pair alike.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Pairs {

struct Figure {
    std::vector<double> values;

    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        if (n == 0)
            return 0;
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double min() const {
        return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    }
    double max() const {
        return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    }
};

struct Result {
    Figure ours;
    Figure bare;
    Figure ratio; // ours ÷ bare, pair by pair
};

// Runs `pairs` pairs of the two measurements; each returns its figure (milliseconds, bytes…).
inline Result interleave(int pairs, const std::function<double()>& ours,
                         const std::function<double()>& bare) {
    Result result;
    for (int i = 0; i < pairs; ++i) {
        double a = 0;
        double b = 0;
        if (i % 2 == 0) {
            a = ours();
            b = bare();
        } else {
            b = bare();
            a = ours();
        }
        result.ours.values.push_back(a);
        result.bare.values.push_back(b);
        result.ratio.values.push_back(b > 0 ? a / b : 0);
    }
    return result;
}

// Milliseconds that `work` takes, `repeat` times over, per repetition.
inline double millisecondsPer(int repeat, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < repeat; ++i)
        work();
    return timer.nsecsElapsed() / 1e6 / repeat;
}

// The machine's load average, to be quoted with the figures.
inline QByteArray load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().trimmed();
}

inline void printLoad() {
    std::printf("load average (1, 5, 15 min, runnable/all, last pid): %s\n", load().constData());
}

// One line per figure; answers whether the median ratio meets `target` (0: no target).
inline bool print(const char* what, const Result& r, const char* unit, double target) {
    std::printf("%s (%zu pairs)\n", what, r.ratio.values.size());
    std::printf("  ours:  median %9.3f %s  [min %9.3f, max %9.3f]\n", r.ours.median(), unit,
                r.ours.min(), r.ours.max());
    std::printf("  bare:  median %9.3f %s  [min %9.3f, max %9.3f]\n", r.bare.median(), unit,
                r.bare.min(), r.bare.max());
    const bool met = target <= 0 || r.ratio.median() <= target;
    std::printf("  ratio: median %9.2f     [min %9.2f, max %9.2f]", r.ratio.median(), r.ratio.min(),
                r.ratio.max());
    if (target > 0)
        std::printf("  target <= %.2f: %s", target, met ? "met" : "MISSED");
    std::printf("\n");
    std::fflush(stdout);
    return met;
}

} // namespace Pairs
