#pragma once

#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QMutex>

// Posts notifications on the main thread as soon as the current pass of the event loop is over.
// A notification whose name and sender equal one still waiting is merged into that one.
class NotificationQueue {
public:
    static NotificationQueue& mainQueue();

    // Callable from any thread; always returns before anything is posted.
    void enqueue(const Notification& notification);

    int waitingCount() const;

private:
    void flush();

    mutable QMutex m_mutex;
    QList<Notification> m_waiting;
    bool m_flushScheduled = false;
};
