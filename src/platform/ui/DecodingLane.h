#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class QThreadPool;

// Threads that decode pictures, one task at a time as far as the others are concerned: a task
// that has run longer than `slowAfter` while others wait stops counting against the lane. It goes
// on beside the next one on a thread of its own, as long as fewer than `slowThreads` such tasks
// run, or else it is cut short (at its decoding's next read) and runs again, to its end, on such
// a thread once one is free (with none, once no fresh task waits). So a hostile picture costs its
// own time, never the pictures behind it, while the threads stay at 1 + `slowThreads`: what
// they hold decoded stays bounded.
//
// Waiting tasks run cheapest first (by the order each is given, then by their coming), so a
// small body is not queued behind large ones. Bodies that wait are kept in memory up to
// `waitingBytes` together; past it a body is written beside the file its task names and read
// back when its turn comes, so that a queue of large pictures holds no more than that.
//
// Any thread; a task runs on one of the lane's threads.
class DecodingLane {
public:
    struct Limits {
        int slowThreads = 0;
        std::chrono::milliseconds slowAfter{50};
        qint64 waitingBytes = 0;
    };

    // What a task is told as it runs: the clock its decoding's time is measured in, which runs
    // out at once when the lane cuts the task short.
    class Run {
    public:
        // The CPU time of the running thread, or far past any bound once the task is cut short.
        std::chrono::nanoseconds clock() const;
        // Whether the lane cut the task short; it then runs again later.
        bool cutShort() const { return m_cut.load(); }

    private:
        friend class DecodingLane;
        std::atomic<bool> m_cut = false;
    };

    // Runs with the task's body; returns false when it gave up because it was cut short (its
    // outcome is not one), so that the lane runs it again with the same body.
    using Task = std::function<bool(const QByteArray& body, const Run& run)>;

    explicit DecodingLane(const Limits& limits);
    // Drops what waits (and the files of their bodies) and waits for the tasks that run.
    ~DecodingLane();

    // `order`: lower runs first. `keptBeside`: a file path whose folder a waiting body may be
    // written to (with a suffix of its own), empty to keep it in memory whatever it holds.
    void queue(QByteArray body, qint64 order, const QString& keptBeside, Task task);
    // Drops what waits and takes no more; tasks that run end as they do.
    void stop();
    // Stops, and waits for the tasks that run. Not from a task of the lane.
    void finish();
    // The bytes of the waiting bodies kept in memory.
    qint64 waitingBytesInMemory() const;

private:
    struct Item;
    struct Running;

    // Under m_mutex: starts what may start.
    void dispatch(std::unique_lock<std::mutex>& lock);
    void run(std::shared_ptr<Item> item, std::shared_ptr<Running> running);
    void watch();

    const Limits m_limits;
    QThreadPool* m_pool;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Fresh tasks, cheapest first; tasks cut short, in their order.
    std::list<std::shared_ptr<Item>> m_fresh;
    std::list<std::shared_ptr<Item>> m_again;
    // The task that counts against the lane, if any, and how many run beside it.
    std::shared_ptr<Running> m_counted;
    int m_slow = 0;
    qint64 m_inMemory = 0;
    quint64 m_nextNumber = 0;
    bool m_stopped = false;
    std::thread m_watcher;
};
