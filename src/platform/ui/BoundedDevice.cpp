#include "platform/ui/BoundedDevice.h"

#include <ctime>

namespace {
std::chrono::nanoseconds threadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}
} // namespace

BoundedDevice::BoundedDevice(QIODevice& source, qint64 begin, qint64 end,
                             std::chrono::nanoseconds bound, Clock clock)
    : m_source(source)
    , m_begin(begin)
    , m_end(end < 0 ? source.size() : std::min(end, source.size()))
    , m_clock(clock ? std::move(clock) : Clock(threadCpuTime))
    , m_start(m_clock())
    , m_bound(bound) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

BoundedDevice::BoundedDevice(QIODevice& source, qint64 begin, qint64 end,
                             const BoundedDevice& within)
    : BoundedDevice(source, begin, end, within.remaining(), within.m_clock) {
}

std::chrono::nanoseconds BoundedDevice::spent() const {
    return m_clock() - m_start;
}

std::chrono::nanoseconds BoundedDevice::remaining() const {
    return m_ended ? std::chrono::nanoseconds(0)
                   : std::max(std::chrono::nanoseconds(0), m_bound - spent());
}

bool BoundedDevice::ranLong() {
    if (!m_ended && spent() > m_bound)
        m_ended = true;
    return m_ended;
}

qint64 BoundedDevice::size() const {
    // Once ended, the data ends where the reader was: nothing is left to read.
    return m_ended ? m_at : std::max<qint64>(0, m_end - m_begin);
}

bool BoundedDevice::seek(qint64 pos) {
    if (pos < 0 || pos > size())
        return false;
    m_at = pos;
    return QIODevice::seek(pos);
}

qint64 BoundedDevice::readData(char* data, qint64 maxSize) {
    if (ranLong())
        return 0;
    const qint64 length = std::min(maxSize, size() - m_at);
    if (length <= 0 || !m_source.seek(m_begin + m_at))
        return 0;
    const qint64 read = m_source.read(data, length);
    if (read > 0)
        m_at += read;
    return read;
}

qint64 BoundedDevice::writeData(const char*, qint64) {
    return -1;
}
