/*
 * HeldOperation marks itself executing in start and stays that way until finish calls
 * markFinished. It counts its starts and its destructions on the main thread. The test adds six to
 * a queue built with 4 and checks several things: a place is given back only by finishing, a
 * second finish gives back nothing more, and the queue alone keeps running operations alive. It
 * also checks that an operation finished on a worker thread is destroyed on the main thread.
 */
#include "platform/foundation/OperationQueue.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QMutex>
#include <QTest>

namespace {
// Starts, then waits to be told to finish, like a request waiting for its reply.
class HeldOperation : public Operation {
public:
    explicit HeldOperation(QAtomicInt& started, QAtomicInt& destroyedOnMain)
        : m_started(started)
        , m_destroyedOnMain(destroyedOnMain) {}
    // Only destructions on the main thread count, which the worker-thread check relies on.
    ~HeldOperation() override {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_destroyedOnMain.ref();
    }
    void finish() { markFinished(); }

protected:
    void start() override {
        // start does not finish, so the operation holds its place until finish is called.
        setExecuting();
        m_started.ref();
    }

private:
    QAtomicInt& m_started;
    QAtomicInt& m_destroyedOnMain;
};
} // namespace

class OperationQueueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void placesAreGivenBackOnlyWhenFinished() {
        QAtomicInt started, destroyedOnMain;
        OperationQueue queue(4);
        QList<std::weak_ptr<HeldOperation>> ops;
        for (int i = 0; i < 6; ++i) {
            // The test keeps only weak pointers, so expiry shows when the queue lets an operation
            // go.
            auto op = std::make_shared<HeldOperation>(started, destroyedOnMain);
            ops.append(op);
            queue.addOperation(op);
        }
        QTRY_COMPARE(started.loadRelaxed(), 4);
        QCOMPARE(queue.waitingCount(), 2);
        // The queue alone keeps running operations alive.
        QVERIFY(!ops[0].expired());

        ops[0].lock()->finish();
        QTRY_COMPARE(started.loadRelaxed(), 5);
        QCOMPARE(queue.executingCount(), 4);
        QTRY_VERIFY(ops[0].expired());

        // Finishing twice gives back one place only.
        auto second = ops[1].lock();
        second->finish();
        // Ops 2 to 5 are now running, so 4 executing; if the second finish also gave back a place,
        // the count would read 3.
        second->finish();
        second.reset();
        QTRY_COMPARE(started.loadRelaxed(), 6);
        QCOMPARE(queue.executingCount(), 4);

        // Finishing from a worker thread releases the operation on the main thread.
        auto third = ops[2].lock();
        QThread* t = QThread::create([third] { third->finish(); });
        third.reset();
        t->start();
        t->wait();
        delete t;
        QTRY_VERIFY(ops[2].expired());
        // Ops 0 and 1, released earlier, may also have counted, hence at least one.
        QVERIFY(destroyedOnMain.loadRelaxed() >= 1);
        // Finishes whatever is still held, so the executing count falls to zero.
        for (auto& w : ops)
            if (auto op = w.lock())
                op->finish();
        QTRY_COMPARE(queue.executingCount(), 0);
    }
};

QTEST_GUILESS_MAIN(OperationQueueTest)
#include "tst_operationqueue.moc"
