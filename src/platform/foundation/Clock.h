#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <functional>

// The app's idea of now and of the local time zone (the system's, read once per process).
// Tests pin both.
class Clock {
public:
    static QDateTime now();
    static void setNowProvider(std::function<QDateTime()> provider);
    static void pin(const QDateTime& instant);
    static void reset();

    static QTimeZone timeZone();
    static void setTimeZone(const QTimeZone& zone);
};
