/*
 * Collects notifications from any thread and posts them in one queued flush on the application
 * object's thread. A notification with the same name and sender as one already waiting is dropped,
 * and at most one flush is scheduled at a time.
 */
#include "platform/foundation/NotificationQueue.h"

#include <QCoreApplication>
#include <QTimer>

NotificationQueue& NotificationQueue::mainQueue() {
    static NotificationQueue queue;
    return queue;
}

void NotificationQueue::enqueue(const Notification& notification) {
    bool schedule = false;
    {
        QMutexLocker lock(&m_mutex);
        for (const Notification& waiting : m_waiting)
            if (waiting.name == notification.name && waiting.object == notification.object)
                return;
        m_waiting.append(notification);
        if (!m_flushScheduled) {
            m_flushScheduled = true;
            schedule = true;
        }
    }
    if (schedule) {
        // Queued on the application object, so flush runs on its thread after the current event.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { flush(); }, Qt::QueuedConnection);
    }
}

void NotificationQueue::flush() {
    QList<Notification> batch;
    {
        QMutexLocker lock(&m_mutex);
        // Swapping out the list lets handlers enqueue again during posting; those go into a new
        // batch with its own flush.
        batch.swap(m_waiting);
        m_flushScheduled = false;
    }
    for (const Notification& n : batch)
        NotificationCenter::defaultCenter().post(n);
}

int NotificationQueue::waitingCount() const {
    QMutexLocker lock(&m_mutex);
    return int(m_waiting.size());
}
