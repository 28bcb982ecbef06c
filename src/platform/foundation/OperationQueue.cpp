/*
 * Runs shared operations with at most max of them at once, on a thread pool or wherever an
 * operation starts itself. The counters and lists live in a State held by shared_ptr; each queued
 * operation gets a QueueLink holding that State weakly. addOperation takes a free slot or joins
 * the waiting line; markFinished reports to the State, which frees the slot, starts the next
 * waiting operation and, off the main thread, hands its last reference to the main thread.
 */
#include "platform/foundation/OperationQueue.h"

#include <QCoreApplication>
#include <QThread>

struct OperationQueue::State {
    QMutex mutex;
    std::deque<std::shared_ptr<Operation>> waiting;
    // Strong references to the executing operations: their transfers hold them only weakly.
    std::vector<std::shared_ptr<Operation>> executingOps;
    // Counts slots taken, including operations that started themselves rather than on the pool.
    int executing = 0;
    // Overwritten by the constructor with maxConcurrent.
    int max = 4;
    QThreadPool pool;

    void finished(std::shared_ptr<Operation> done);
    void run(std::shared_ptr<Operation> operation);
};

struct Operation::QueueLink {
    // Weak, so an operation finishing after its queue is destroyed reports to nobody.
    std::weak_ptr<OperationQueue::State> state;
};

void OperationQueue::State::run(std::shared_ptr<Operation> operation) {
    // When the operation does not start itself, the pool runs its start.
    if (!operation->startElsewhere())
        pool.start([operation] { operation->start(); });
}

void OperationQueue::State::finished(std::shared_ptr<Operation> done) {
    std::shared_ptr<Operation> next;
    {
        QMutexLocker lock(&mutex);
        --executing;
        std::erase(executingOps, done);
        // One finished operation frees one slot, so at most one waiting operation starts here.
        if (!waiting.empty() && executing < max) {
            next = std::move(waiting.front());
            waiting.pop_front();
            ++executing;
            executingOps.push_back(next);
        }
    }
    // Started outside the lock, since starting may run code that finishes and re-enters finished.
    if (next)
        run(std::move(next));
    // The last reference goes on the main thread: completion callbacks may own widgets.
    if (QCoreApplication* app = QCoreApplication::instance();
        app && QThread::currentThread() != app->thread()) {
        // done moves into the queued call and is reset there; on the main thread it is released
        // when this function returns.
        QMetaObject::invokeMethod(
            app, [done = std::move(done)]() mutable { done.reset(); }, Qt::QueuedConnection);
    }
}

void Operation::markFinished() {
    // exchange lets only the first call go on, so the queue hears of each operation once.
    if (m_finished.exchange(true))
        return;
    m_executing.store(false);
    // Moving the link out leaves the operation with no queue link.
    std::shared_ptr<QueueLink> link = std::move(m_link);
    if (!link)
        return;
    if (auto state = link->state.lock())
        state->finished(shared_from_this());
}

OperationQueue::OperationQueue(int maxConcurrent)
    : m_max(maxConcurrent)
    , m_state(std::make_shared<State>()) {
    m_state->max = maxConcurrent;
    m_state->pool.setMaxThreadCount(maxConcurrent);
    // -1 keeps idle pool threads alive instead of letting them expire.
    m_state->pool.setExpiryTimeout(-1);
}

OperationQueue::~OperationQueue() {
    // Workers may be waiting on a gateway answer; don't hang the process on them forever.
    waitForDone(5000);
}

bool OperationQueue::waitForDone(int timeoutMs) {
    return m_state->pool.waitForDone(timeoutMs);
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    // An operation already given to a queue, or already finished, is ignored.
    if (!operation || operation->m_link || operation->isFinished())
        return; // an operation runs once
    operation->m_link = std::make_shared<Operation::QueueLink>();
    operation->m_link->state = m_state;
    bool runNow = false;
    {
        QMutexLocker lock(&m_state->mutex);
        if (m_state->executing < m_state->max) {
            ++m_state->executing;
            m_state->executingOps.push_back(operation);
            runNow = true;
        } else {
            m_state->waiting.push_back(operation);
        }
    }
    if (runNow)
        m_state->run(std::move(operation));
}

int OperationQueue::executingCount() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->executing;
}

int OperationQueue::waitingCount() const {
    QMutexLocker lock(&m_state->mutex);
    return int(m_state->waiting.size());
}
