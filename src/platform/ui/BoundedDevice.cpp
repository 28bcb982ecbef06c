#include "platform/ui/BoundedDevice.h"

#include <cstring>
#include <ctime>

namespace {
std::chrono::nanoseconds timeOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds threadCpuTime() {
    return timeOf(CLOCK_THREAD_CPUTIME_ID);
}

std::chrono::nanoseconds coarseTime() {
    return timeOf(CLOCK_MONOTONIC_COARSE);
}

// How far the coarse clock may lag the monotonic one: it moves in steps of this.
std::chrono::nanoseconds coarseStep() {
    static const std::chrono::nanoseconds step = [] {
        timespec resolution{};
        clock_getres(CLOCK_MONOTONIC_COARSE, &resolution);
        return std::chrono::seconds(resolution.tv_sec) +
               std::chrono::nanoseconds(resolution.tv_nsec);
    }();
    return step;
}
} // namespace

BoundedDevice::BoundedDevice(QIODevice& source, qint64 begin, qint64 end,
                             std::chrono::nanoseconds bound, Clock clock)
    : m_source(source)
    , m_begin(begin)
    , m_end(end < 0 ? source.size() : std::min(end, source.size()))
    , m_threadTime(!clock)
    , m_clock(clock ? std::move(clock) : Clock(threadCpuTime))
    , m_coarseThen(m_threadTime ? coarseTime() : std::chrono::nanoseconds(0))
    , m_start(m_clock())
    , m_bound(bound) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

BoundedDevice::BoundedDevice(QIODevice& source, qint64 begin, qint64 end,
                             const BoundedDevice& within)
    : BoundedDevice(source, begin, end, within.remaining(),
                    within.m_threadTime ? Clock() : within.m_clock) {
}

std::chrono::nanoseconds BoundedDevice::spent() const {
    return m_clock() - m_start;
}

std::chrono::nanoseconds BoundedDevice::remaining() const {
    return m_ended ? std::chrono::nanoseconds(0)
                   : std::max(std::chrono::nanoseconds(0), m_bound - spent());
}

bool BoundedDevice::ranLong() {
    if (m_ended)
        return true;
    if (m_threadTime) {
        // The coarse clock is read first: the CPU time read after it has spent no less.
        const std::chrono::nanoseconds coarse = coarseTime();
        if (m_spentThen + (coarse - m_coarseThen) + coarseStep() <= m_bound)
            return false;
        m_coarseThen = coarse;
    }
    m_spentThen = spent();
    m_ended = m_spentThen > m_bound;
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
    // At the end a reader gets nothing whatever the time: libjpeg, skipping a long marker there,
    // asks for more tens of thousands of times.
    const qint64 length = std::min(maxSize, size() - m_at);
    if (length <= 0 || ranLong() || !m_source.seek(m_begin + m_at))
        return 0;
    const qint64 read = m_source.read(data, length);
    if (read > 0)
        m_at += read;
    return read;
}

qint64 BoundedDevice::readLineData(char* data, qint64 maxSize) {
    constexpr qint64 Piece = 256;
    const qint64 length = std::min(maxSize, size() - m_at);
    if (length <= 0 || !m_source.seek(m_begin + m_at))
        return 0;
    qint64 taken = 0;
    // The bound is checked at each piece, as at each read.
    while (taken < length && !ranLong()) {
        const qint64 read = m_source.read(data + taken, std::min(Piece, length - taken));
        if (read <= 0)
            break;
        if (const void* newline = std::memchr(data + taken, '\n', size_t(read))) {
            taken = static_cast<const char*>(newline) - data + 1;
            break;
        }
        taken += read;
    }
    m_at += taken;
    return taken;
}

qint64 BoundedDevice::writeData(const char*, qint64) {
    return -1;
}
