#pragma once

#include <QObject>
#include <functional>

// Animated changes. Every duration is multiplied by one global factor: 1 in the app, 0 in tests,
// where the changes apply at once and the completion runs on the next turn of the event loop
// (never inside the call, as a phone's animation completion never does).
class Animation {
public:
    static double durationFactor();
    static void setDurationFactor(double factor);
    // `seconds` scaled by the factor, in milliseconds.
    static int scaledMilliseconds(double seconds);

    // Applies `changes` now and calls `completion(true)` once the scaled duration has passed
    // (measured with a Timer, so tests with manual timers decide when). `context` going away
    // drops the completion.
    static void animate(double seconds, const std::function<void()>& changes,
                        std::function<void(bool finished)> completion = {},
                        QObject* context = nullptr);
    // Runs `action` on the next turn of the event loop (or after `seconds` scaled).
    static void afterDelay(double seconds, std::function<void()> action,
                           QObject* context = nullptr);
};
