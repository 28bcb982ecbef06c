/*
 * Runs decoding tasks on a thread pool that has one counted slot, filled from m_fresh in order of
 * `order`, and up to slowThreads slow slots, filled from m_again. A watcher thread gives the
 * counted run slowAfter. If fresh items are still waiting after that, it moves the run to a free
 * slow slot so the next item can start, or else sets the run's cut flag, which pushes Run::clock a
 * day ahead. A task that returns false after being cut short is queued once more in m_again and is
 * then left to run to its end. Waiting bodies count in m_inMemory; past waitingBytes, an item with
 * a keptBeside path waits in a private temporary file instead. m_mutex guards the queues and
 * counters, and m_changed wakes the watcher.
 */
#include "platform/ui/DecodingLane.h"

#include "platform/foundation/Folders.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThreadPool>
#include <ctime>

struct DecodingLane::Item {
    QByteArray body;
    // The file the body waits in instead, if any: removed with the item.
    QString kept;
    // Path whose folder and name begin the kept file; an empty one keeps the body in memory.
    QString keptBeside;
    // Fresh items are sorted by this, ascending.
    qint64 order = 0;
    quint64 number = 0;
    Task task;
    // Body bytes, counted in m_inMemory only while the body waits in memory.
    qint64 size = 0;
    // Cut short once: runs to its end from now on.
    bool again = false;

    ~Item() {
        if (!kept.isEmpty())
            QFile::remove(kept);
    }
};

struct DecodingLane::Running {
    // The watcher's deadline is measured from here.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    Run run;
    bool again = false;
};

namespace {
// A waiting body in a file of its own beside its task's, private like the pictures kept there;
// empty when it could not be written.
QString keep(const QByteArray& body, const QString& beside) {
    if (!Folders::ensure(QFileInfo(beside).absolutePath()))
        return QString();
    // On any failure, the QTemporaryFile still removes its file when it goes out of scope.
    QTemporaryFile file(beside + QStringLiteral(".XXXXXX"));
    if (!file.open() || !Folders::makePrivate(file) || file.write(body) != body.size() ||
        !file.flush())
        return QString();
    file.setAutoRemove(false);
    return file.fileName();
}

QByteArray takeBack(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty body; the file is removed either way.
    QByteArray body = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(path);
    return body;
}
} // namespace

std::chrono::nanoseconds DecodingLane::Run::clock() const {
    timespec now{};
    // Thread CPU time, so time the decoding thread spends blocked does not count.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    const std::chrono::nanoseconds spent =
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    // Past any decoding's bound: its reader's data ends at its next read.
    return m_cut.load() ? spent + std::chrono::hours(24) : spent;
}

DecodingLane::DecodingLane(const Limits& limits)
    : m_limits(limits)
    , m_pool(new QThreadPool) {
    // One counted thread plus the slow ones.
    m_pool->setMaxThreadCount(1 + limits.slowThreads);
    m_watcher = std::thread([this] { watch(); });
}

DecodingLane::~DecodingLane() {
    finish();
    delete m_pool;
}

void DecodingLane::finish() {
    // stop ends the watcher's loop before the join. The pool then lets running tasks finish, and
    // their items are not queued again.
    stop();
    if (m_watcher.joinable())
        m_watcher.join();
    m_pool->waitForDone();
}

void DecodingLane::stop() {
    // Waiting items are moved out under the lock and destroyed after it.
    std::list<std::shared_ptr<Item>> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        dropped.splice(dropped.end(), m_fresh);
        dropped.splice(dropped.end(), m_again);
        m_inMemory = 0;
    }
    m_changed.notify_all();
    // Their kept files go with them, outside the lock.
    dropped.clear();
}

qint64 DecodingLane::waitingBytesInMemory() const {
    const std::lock_guard lock(m_mutex);
    return m_inMemory;
}

void DecodingLane::queue(QByteArray body, qint64 order, const QString& keptBeside, Task task) {
    auto item = std::make_shared<Item>();
    item->size = body.size();
    item->order = order;
    item->keptBeside = keptBeside;
    item->task = std::move(task);
    bool toFile = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopped)
            return;
        // An item that will be dispatched at once is never written to a file.
        const bool startsNow = !m_counted && m_fresh.empty();
        toFile =
            !startsNow && !keptBeside.isEmpty() && m_inMemory + item->size > m_limits.waitingBytes;
    }
    // For example, with waitingBytes 1000 and 800 bytes waiting, a 300-byte body goes to a file;
    // if writing fails, it stays in memory.
    if (toFile)
        item->kept = keep(body, keptBeside);
    if (item->kept.isEmpty())
        item->body = std::move(body);
    std::unique_lock lock(m_mutex);
    // stop may have run while the file was written; the item is then dropped and its file removed
    // with it.
    if (m_stopped)
        return;
    item->number = m_nextNumber++;
    if (item->kept.isEmpty())
        m_inMemory += item->size;
    auto at = m_fresh.begin();
    // Inserting after every equal order keeps ties in arrival order.
    while (at != m_fresh.end() && (*at)->order <= order)
        ++at;
    m_fresh.insert(at, item);
    dispatch(lock);
    lock.unlock();
    m_changed.notify_all();
}

void DecodingLane::dispatch(std::unique_lock<std::mutex>& lock) {
    // Callers hold m_mutex; the lock parameter only shows it.
    Q_UNUSED(lock);
    while (!m_stopped) {
        std::shared_ptr<Item> item;
        bool counted = false;
        // Fresh items take the counted slot and retried items take slow slots. With no slow
        // threads, a retry takes the counted slot only when nothing fresh waits. The loop ends
        // when no slot can be filled.
        if (!m_counted && !m_fresh.empty()) {
            item = m_fresh.front();
            m_fresh.pop_front();
            counted = true;
        } else if (m_slow < m_limits.slowThreads && !m_again.empty()) {
            item = m_again.front();
            m_again.pop_front();
        } else if (m_limits.slowThreads == 0 && !m_counted && !m_again.empty()) {
            // Nothing fresh waits for the one thread.
            item = m_again.front();
            m_again.pop_front();
            counted = true;
        } else {
            return;
        }
        if (item->kept.isEmpty())
            m_inMemory -= item->size;
        auto running = std::make_shared<Running>();
        running->again = item->again;
        // The counted run is known by its pointer; the others count in m_slow.
        if (counted)
            m_counted = running;
        else
            ++m_slow;
        m_pool->start([this, item, running] { run(item, running); });
    }
}

void DecodingLane::run(std::shared_ptr<Item> item, std::shared_ptr<Running> running) {
    // The file is read back on the pool thread, outside the lock.
    if (!item->kept.isEmpty()) {
        item->body = takeBack(item->kept);
        item->kept.clear();
    }
    const bool done = item->task(item->body, running->run);
    // Only the first cut-short failure is retried. The second run carries again, so the watcher
    // leaves it alone and it is not retried.
    const bool again = !done && running->run.cutShort() && !item->again;
    if (again) {
        item->again = true;
        bool toFile = false;
        {
            const std::lock_guard lock(m_mutex);
            // Unlike queue, this check has no exemption for an item that starts at once.
            toFile = !item->keptBeside.isEmpty() && m_inMemory + item->size > m_limits.waitingBytes;
        }
        if (toFile) {
            item->kept = keep(item->body, item->keptBeside);
            if (!item->kept.isEmpty())
                item->body = QByteArray();
        }
    }
    {
        std::unique_lock lock(m_mutex);
        // A run the watcher moved out of the counted slot was already counted in m_slow.
        if (m_counted == running)
            m_counted = nullptr;
        else
            --m_slow;
        // After stop, the item is dropped instead of queued.
        if (again && !m_stopped) {
            if (item->kept.isEmpty())
                m_inMemory += item->size;
            m_again.push_back(item);
        }
        dispatch(lock);
    }
    m_changed.notify_all();
    // A dropped item's file goes here, outside the lock.
    item.reset();
}

void DecodingLane::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_stopped) {
        const std::shared_ptr<Running> counted = m_counted;
        // Waits while there is no counted run, the run is a retry or already cut, or nothing fresh
        // would start in its place.
        if (!counted || counted->again || counted->run.cutShort() || m_fresh.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto deadline = counted->start + m_limits.slowAfter;
        if (std::chrono::steady_clock::now() < deadline) {
            // Any notify wakes this early; the loop then rechecks with whatever run is counted
            // now.
            m_changed.wait_until(lock, deadline);
            continue;
        }
        if (m_slow < m_limits.slowThreads) {
            // It goes on beside the next one.
            ++m_slow;
            m_counted = nullptr;
            dispatch(lock);
        } else {
            // With no slow slot free, the run is cut.
            counted->run.m_cut.store(true);
        }
    }
}
