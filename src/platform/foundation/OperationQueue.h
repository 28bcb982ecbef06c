#pragma once

#include <QMutex>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <memory>

class OperationQueue;

// An asynchronous operation: `start` runs on one of the queue's worker threads and returns
// early; the operation holds its place in the queue until it calls markFinished(), from any
// thread. The queue keeps it alive until then.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    virtual ~Operation() = default;

    bool isExecuting() const { return m_executing.load(); }
    bool isFinished() const { return m_finished.load(); }
    bool isCancelled() const { return m_cancelled.load(); }
    virtual void cancel() { m_cancelled.store(true); }

protected:
    virtual void start() = 0;
    // Called once the queue lets the operation go, on the thread that added it or finished the
    // one before. Answers true when the operation has started itself on a thread of its own
    // choosing (one that never blocks); otherwise start() runs on a worker of the pool.
    virtual bool startElsewhere() { return false; }
    void setExecuting() { m_executing.store(true); }
    // Gives the place back. Only the first call counts.
    void markFinished();

private:
    friend class OperationQueue;
    struct QueueLink;
    std::atomic<bool> m_executing{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_cancelled{false};
    std::shared_ptr<QueueLink> m_link;
};

// Runs at most `maxConcurrent` operations at a time on a private pool of worker threads. It is
// never suspended and never cancels anything. User code never runs under its mutex. A finished
// operation is released on the main thread, since its callbacks may hold screens.
class OperationQueue {
public:
    explicit OperationQueue(int maxConcurrent = 4);
    ~OperationQueue();

    void addOperation(std::shared_ptr<Operation> operation);

    int maxConcurrentOperationCount() const { return m_max; }
    int executingCount() const;
    int waitingCount() const;
    // Blocks until no operation runs or waits, or `timeoutMs` has passed; false on the timeout.
    bool waitForDone(int timeoutMs);

private:
    friend class Operation;
    struct State;

    int m_max;
    std::shared_ptr<State> m_state;
};
