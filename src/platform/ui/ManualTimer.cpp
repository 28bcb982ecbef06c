/*
 * Keeps a static registry of every ManualTimer, appended at construction and removed at
 * destruction, so tests can reach timers a factory created. start and stop only record the
 * interval and flip the active flag. fireAll fires those active when it is called.
 */
#include "platform/ui/ManualTimer.h"

#include <QPointer>

namespace {
QList<ManualTimer*>& registry() {
    static QList<ManualTimer*> timers;
    return timers;
}
} // namespace

ManualTimer::ManualTimer(QObject* parent)
    : Timer(parent) {
    registry().append(this);
}

ManualTimer::~ManualTimer() {
    registry().removeOne(this);
}

Timer::Factory ManualTimer::factory() {
    return [](QObject* parent) -> Timer* { return new ManualTimer(parent); };
}

QList<ManualTimer*> ManualTimer::live() {
    return registry();
}

QList<ManualTimer*> ManualTimer::active() {
    QList<ManualTimer*> result;
    for (ManualTimer* timer : registry())
        if (timer->isActive())
            result.append(timer);
    return result;
}

int ManualTimer::fireAll() {
    // Firing may delete timers or start new ones; only those active now fire, once each.
    QList<QPointer<ManualTimer>> due;
    // The QPointer snapshot skips timers deleted by an earlier fire(), and timers started while
    // firing are not in it.
    for (ManualTimer* timer : active())
        due.append(timer);
    int fired = 0;
    for (const QPointer<ManualTimer>& timer : due) {
        // A timer an earlier fire() stopped is skipped too, so it is not counted.
        if (timer && timer->isActive()) {
            timer->fire();
            ++fired;
        }
    }
    return fired;
}

void ManualTimer::start(int msec) {
    m_interval = msec;
    m_active = true;
}

void ManualTimer::stop() {
    m_active = false;
}
