#pragma once

#include <QIODevice>
#include <chrono>
#include <functional>

// A picture's bytes as a reader sees them: a stretch of another device that ends early once the
// thread reading it has spent more CPU time than it may. Qt's image readers cannot be
// interrupted, but each reads its picture through a device as it decodes and stops where the
// data ends; so a decoding that runs long ends at its next read. CPU time, not the clock, so
// that a busy machine does not cut a picture short. Read on one thread, the one it measures.
//
// Reading a thread's CPU time is a system call (2.6 µs on the virtual machines here), and readers
// read a few bytes at a time (a text format one a read): a decoding of a few kilobytes read that
// clock thousands of times, which cost fuzz_picture most of its rate. A thread spends no more CPU
// time than the monotonic clock advances, and the coarse one is read in a few nanoseconds, so the
// CPU time is read again only once that clock, past the last reading, leaves the bound in doubt.
class BoundedDevice : public QIODevice {
public:
    using Clock = std::function<std::chrono::nanoseconds()>;

    // The bytes of `source` from `begin` up to `end` (-1: its end), for `bound` of this thread's
    // CPU time from now, or of `clock`'s time where one is given. Opened for reading,
    // unbuffered, so that every read of a reader is a read here.
    BoundedDevice(QIODevice& source, qint64 begin, qint64 end, std::chrono::nanoseconds bound,
                  Clock clock = {});
    // Another stretch of this device's source measured from the same start, ending when this
    // one does: a copy of part of it that a reader reads on its own.
    BoundedDevice(QIODevice& source, qint64 begin, qint64 end, const BoundedDevice& within);

    // The time spent since the device was made.
    std::chrono::nanoseconds spent() const;
    // A new bound, from when the device was made.
    void setBound(std::chrono::nanoseconds bound) { m_bound = bound; }
    // What is left of the bound (nothing once it has passed).
    std::chrono::nanoseconds remaining() const;
    // Whether the bound has passed; once it has, the data ends where a reader was.
    bool ranLong();
    // Ends the data now, as if the bound had passed (a copy of it ran long).
    void end() { m_ended = true; }

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    // A line in a few reads of the source: QIODevice reads a line of an unbuffered device a byte
    // at a time, and Qt's readers of text formats (and the XBM reader's check of any picture's
    // bytes) read lines.
    qint64 readLineData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QIODevice& m_source;
    qint64 m_begin;
    qint64 m_end;
    qint64 m_at = 0;
    // Whether m_clock is the thread's CPU time, which the coarse clock stands in for between
    // readings; a clock given is read at every check.
    bool m_threadTime;
    Clock m_clock;
    // The coarse clock just before the last reading of the clock (the first, m_start, included),
    // and the time spent at that reading.
    std::chrono::nanoseconds m_coarseThen;
    std::chrono::nanoseconds m_start;
    std::chrono::nanoseconds m_spentThen{0};
    std::chrono::nanoseconds m_bound;
    bool m_ended = false;
};
