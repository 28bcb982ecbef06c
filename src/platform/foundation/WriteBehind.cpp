/*
 * Runs file writes on one worker thread, started on first use. Each request becomes an Entry
 * (bytes, removal or a job) stored by path, and a queue holds each path once, in the order it was
 * first asked. The worker takes the newest entry for the path at the front and writes it without
 * the lock. It then drops that entry only if no newer one came meanwhile. pending() answers from
 * the same table, flush() waits for it to empty, and a post routine flushes when the application
 * object goes.
 */
#include "platform/foundation/WriteBehind.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
// Removal counts as done when the file is already missing.
bool replaceFile(const QString& path, const WriteBehind::Content& content) {
    if (!content) {
        QFile file(path);
        return !file.exists() || file.remove();
    }
    // A file that already holds these bytes is left as it is: every start logs in again and
    // stores the same items, and each replacement costs a synced write, a link and a rename.
    // Whatever this process put there was synced before it was renamed into place.
    constexpr QFileDevice::Permissions Shared = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One byte more than expected is read, so a file longer than the content never matches. A file
    // open to group or others is rewritten, so it ends up private.
    if (QFile existing(path);
        existing.size() == content->size() && !(existing.permissions() & Shared) &&
        existing.open(QIODevice::ReadOnly) && existing.read(content->size() + 1) == *content)
        return true;
    if (!Folders::ensure(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // If the file cannot be opened or made private, the write is abandoned; QSaveFile replaces the
    // target only on commit, so the old file stays.
    if (!file.open(QIODevice::WriteOnly) || !Folders::makePrivate(file))
        return false;
    // A short write discards the temporary file, so a partial file is never renamed into place.
    if (file.write(*content) != content->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

class Writer {
public:
    // The generation tells the worker whether the entry it wrote is still the newest for its path.
    struct Entry {
        quint64 generation = 0;
        WriteBehind::Content content;
        std::function<void()> job; // writes the file itself when set
    };

    static Writer& shared() {
        static Writer writer;
        return writer;
    }

    // Clearing m_held lets the worker drain the queue. It exits only once the queue is empty and
    // stopping is set, so everything queued before destruction is still written.
    ~Writer() {
        {
            std::unique_lock lock(m_mutex);
            m_held = false;
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void write(const QString& path, WriteBehind::Content content) {
        enqueue(path, Entry{0, std::move(content), {}});
    }

    void run(const QString& path, std::function<void()> job) {
        enqueue(path, Entry{0, std::nullopt, std::move(job)});
    }

    // Generations are assigned under the lock, so they only increase. A repeated path keeps its
    // place in the queue but takes the new entry: write A, write B, then write A again puts A
    // (with its second content) and then B on disk.
    void enqueue(const QString& path, Entry entry) {
        {
            std::unique_lock lock(m_mutex);
            startLocked();
            entry.generation = ++m_generation;
            m_waiting[path] = std::move(entry);
            if (!m_queued.contains(path)) {
                m_queued.insert(path);
                m_queue.push_back(path);
            }
        }
        m_wake.notify_all();
    }

    // The outer nullopt means nothing waits; an inner nullopt means removal. A job's result is
    // unknown, so it answers like nothing waiting.
    std::optional<WriteBehind::Content> pending(const QString& path) {
        std::unique_lock lock(m_mutex);
        const auto it = m_waiting.constFind(path);
        if (it == m_waiting.constEnd() || it->job)
            return std::nullopt;
        return it->content;
    }

    // When held, flush returns at once instead of waiting for a worker that will not move.
    void flush() {
        std::unique_lock lock(m_mutex);
        if (m_held)
            return; // a test holds the worker; nothing would move
        m_idle.wait(lock, [this] { return m_waiting.isEmpty(); });
    }

    void setHeld(bool held) {
        {
            std::unique_lock lock(m_mutex);
            m_held = held;
        }
        m_wake.notify_all();
    }

private:
    // Called under the mutex, so only one thread is ever started, and the post routine is
    // registered just once with it.
    void startLocked() {
        if (m_thread.joinable())
            return;
        m_thread = std::thread([this] { run(); });
        // Nothing waiting may outlive the application object (tests and the app both point
        // the folders elsewhere once it is gone).
        qAddPostRoutine([] { WriteBehind::flush(); });
    }

    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // While held, the worker wakes only to stop.
            m_wake.wait(lock, [this] { return m_stopping || (!m_held && !m_queue.empty()); });
            if (m_queue.empty() && m_stopping)
                return;
            if (m_held)
                continue;
            const QString path = m_queue.front();
            m_queue.pop_front();
            m_queued.remove(path);
            // The entry is copied, so the write runs unlocked, and an enqueue during it can
            // replace the table's entry without touching this one.
            const Entry entry = m_waiting.value(path);
            lock.unlock();
            if (entry.job)
                entry.job();
            else if (!replaceFile(path, entry.content))
                SPWLogError(QStringLiteral("could not write %1").arg(path));
            lock.lock();
            // A newer write of the same file is queued again and stays visible until written.
            const auto it = m_waiting.find(path);
            if (it != m_waiting.end() && it->generation == entry.generation)
                m_waiting.erase(it);
            // Idle is signalled only when nothing at all waits, so flush also waits for writes
            // added while it was blocked.
            if (m_waiting.isEmpty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::thread m_thread;
    std::deque<QString> m_queue;
    QSet<QString> m_queued;
    QHash<QString, Entry> m_waiting;
    quint64 m_generation = 0;
    bool m_held = false;
    bool m_stopping = false;
};
} // namespace

// Every static call goes to the one Writer made on first use.
void WriteBehind::write(const QString& path, Content content) {
    Writer::shared().write(path, std::move(content));
}

std::optional<WriteBehind::Content> WriteBehind::pending(const QString& path) {
    return Writer::shared().pending(path);
}

void WriteBehind::run(const QString& path, std::function<void()> job) {
    Writer::shared().run(path, std::move(job));
}

void WriteBehind::flush() {
    Writer::shared().flush();
}

void WriteBehind::setHeld(bool held) {
    Writer::shared().setHeld(held);
}
