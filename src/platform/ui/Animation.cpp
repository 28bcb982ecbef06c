/*
 * Keeps one process-wide duration factor that scales every animation and delay. animate applies
 * the changes at once and only delays the completion through afterDelay. Zero-length delays are
 * queued onto the event loop rather than run inline.
 */
#include "platform/ui/Animation.h"

#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>

namespace {
double factor = 1.0;
}

double Animation::durationFactor() {
    return factor;
}

void Animation::setDurationFactor(double newFactor) {
    // Negative factors are clamped to 0, so no scaled duration is ever negative.
    factor = newFactor < 0 ? 0 : newFactor;
}

int Animation::scaledMilliseconds(double seconds) {
    // With factor 1, 0.25 s gives 250 ms; with factor 0 it gives 0, and anything under half a
    // millisecond also rounds to 0.
    return int(std::lround(seconds * factor * 1000.0));
}

void Animation::animate(double seconds, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion, QObject* context) {
    if (changes)
        changes();
    if (!completion)
        return;
    afterDelay(
        seconds, [completion = std::move(completion)] { completion(true); }, context);
}

void Animation::afterDelay(double seconds, std::function<void()> action, QObject* context) {
    const int msec = scaledMilliseconds(seconds);
    // Without a context the application object receives the call, so the action lasts as long as
    // the application does.
    QObject* receiver = context ? context : QCoreApplication::instance();
    if (msec <= 0) {
        // A queued invocation runs on the next turn of the event loop, never inside this call,
        // even with no delay.
        QMetaObject::invokeMethod(receiver, std::move(action), Qt::QueuedConnection);
        return;
    }
    Timer::singleShot(msec, receiver, std::move(action));
}
