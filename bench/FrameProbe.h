// The counted frame of the start-up benchmarks, the same on both sides: the end of the first
// painted pass of the window in which what the user came for shows (its paint events and the
// flush to the screen all done), not the first paint of that pass.
//
// A pass runs inside one event the main thread's loop delivers (the window's update request or
// expose), so the application's notify() sees its end: when the outermost delivery that painted
// the window returns. `shows` is asked once at the end of each such pass. Work that paints
// nothing (the parent home's blur, kept hidden) is waited for with `settled`: the frame then
// counts when that work lands, should it land after the pass.
//
// With SPW_BENCH_EXIT_AT_FRAME set, the process ends right after printing the frame, so that a
// profiler's count (valgrind --tool=callgrind) runs from the launch to the frame on both sides.
// Qt Widgets only, so that the bare side links nothing of the app.
#pragma once

#include "LaunchClock.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

class FrameProbe : public QApplication {
public:
    FrameProbe(int& argc, char** argv)
        : QApplication(argc, argv) {}

    // The window whose frame counts; found anew at each pass (the app may replace its root).
    std::function<QWidget*()> window;
    // At the end of a pass that painted the window: does it show what the user came for?
    std::function<bool()> shows = [] { return true; };
    // Whether work that paints nothing has landed.
    std::function<bool()> settled = [] { return true; };
    // Called once with the frame's time (ms since the launch), before an exit at the frame.
    std::function<void(double ms)> counted;

    bool done() const { return m_done; }

    static bool exitsAtFrame() { return qEnvironmentVariableIsSet("SPW_BENCH_EXIT_AT_FRAME"); }

    // The process's CPU time so far (every thread) in milliseconds, its page faults, then its
    // system time and the times its threads gave up a core or were made to, as "<ms> <faults>
    // <system ms> <waits> <preempted>": where a start's time goes that its instructions do not
    // show.
    static QByteArray usage() {
        rusage own{};
        getrusage(RUSAGE_SELF, &own);
        const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        return QByteArray::number(ms(own.ru_utime) + ms(own.ru_stime), 'f', 1) + ' ' +
               QByteArray::number(qlonglong(own.ru_minflt + own.ru_majflt)) + ' ' +
               QByteArray::number(ms(own.ru_stime), 'f', 1) + ' ' +
               QByteArray::number(qlonglong(own.ru_nvcsw)) + ' ' +
               QByteArray::number(qlonglong(own.ru_nivcsw));
    }

    // What the login's start reports, the same on both sides: the frame's time, then (unless
    // the process ends at the frame) its resident memory 1.5 s later, and it quits.
    static void reportFrameThenMemory(double ms) {
        std::printf("%.2f\n", ms);
        std::fflush(stdout);
        if (exitsAtFrame())
            return;
        QTimer::singleShot(1500, qApp, [] {
            std::printf("%.0f\n", LaunchClock::residentKilobytes());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

    // Ends the process at once, as the count of instructions asks.
    static void exitNow() {
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }

    bool notify(QObject* receiver, QEvent* event) override {
        if (m_done || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && window &&
            static_cast<QWidget*>(receiver)->window() == window())
            m_painted = true;
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        if (--m_depth == 0 && !m_done) {
            if (std::exchange(m_painted, false) && shows())
                m_shown = true;
            if (m_shown && settled()) {
                m_done = true;
                const double ms = LaunchClock::sinceLaunch();
                if (counted)
                    counted(ms);
                if (exitsAtFrame())
                    exitNow();
            }
        }
        return result;
    }

private:
    int m_depth = 0;
    bool m_painted = false;
    bool m_shown = false;
    bool m_done = false;
};
