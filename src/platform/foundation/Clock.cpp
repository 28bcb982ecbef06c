#include "platform/foundation/Clock.h"

#include <QMutex>

namespace {
QBasicMutex clockMutex;
std::function<QDateTime()>& nowProvider() {
    static std::function<QDateTime()> value;
    return value;
}
std::optional<QTimeZone>& zoneOverride() {
    static std::optional<QTimeZone> value;
    return value;
}
} // namespace

QDateTime Clock::now() {
    std::function<QDateTime()> provider;
    {
        QMutexLocker lock(&clockMutex);
        provider = nowProvider();
    }
    return provider ? provider() : QDateTime::currentDateTime();
}

void Clock::setNowProvider(std::function<QDateTime()> provider) {
    QMutexLocker lock(&clockMutex);
    nowProvider() = std::move(provider);
}

void Clock::pin(const QDateTime& instant) {
    setNowProvider([instant] { return instant; });
}

void Clock::reset() {
    QMutexLocker lock(&clockMutex);
    nowProvider() = nullptr;
    zoneOverride().reset();
}

QTimeZone Clock::timeZone() {
    // Asking the system re-reads its zone file every time (glibc's tzset): dates formatted per
    // row of a long list spent most of their time there. The zone is read once per process.
    static const QTimeZone system = QTimeZone::systemTimeZone();
    QMutexLocker lock(&clockMutex);
    return zoneOverride() ? *zoneOverride() : system;
}

void Clock::setTimeZone(const QTimeZone& zone) {
    QMutexLocker lock(&clockMutex);
    zoneOverride() = zone;
}
