/*
 * Keeps a shared registry of observer entries, each matching by name and sender, with empty name
 * or null sender as wildcards. addObserver appends an entry and, on the first entry for an object,
 * ties its destroyed signal to forget. post copies the matching entries under the lock and calls
 * their handlers after releasing it, checking each observer's QPointer just before its call.
 */
#include "platform/foundation/NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, const void* sender,
                                     Handler handler) {
    Q_ASSERT(observer);
    bool firstForObserver = true;
    {
        QMutexLocker lock(&m_mutex);
        // Only the first entry of an observer connects destroyed, so forget is not connected
        // twice.
        for (const Entry& e : m_entries)
            if (e.key == observer)
                firstForObserver = false;
        // key keeps the raw address so forget and removeObserver still match once the QPointer
        // reads null; the handler lives in a shared_ptr so a copy taken by post stays valid when
        // its entry is removed during dispatch.
        m_entries.append(
            Entry{observer, observer, name, sender, std::make_shared<Handler>(std::move(handler))});
    }
    if (firstForObserver) {
        // A direct connection runs forget on the destroying thread, before the object is gone.
        QObject::connect(
            observer, &QObject::destroyed, observer, [this, observer] { forget(observer); },
            Qt::DirectConnection);
    }
}

void NotificationCenter::forget(const QObject* observer) {
    QMutexLocker lock(&m_mutex);
    m_entries.removeIf([observer](const Entry& e) { return e.key == observer; });
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name) {
    QMutexLocker lock(&m_mutex);
    // An empty name removes all of this observer's entries; a given name removes only entries with
    // exactly that name, not the observer's wildcard ones.
    m_entries.removeIf(
        [&](const Entry& e) { return e.key == observer && (name.isEmpty() || e.name == name); });
}

void NotificationCenter::post(const QString& name, const void* sender,
                              const QVariantMap& userInfo) {
    post(Notification{name, sender, userInfo});
}

void NotificationCenter::post(const Notification& notification) {
    QList<std::pair<QPointer<QObject>, std::shared_ptr<Handler>>> targets;
    {
        QMutexLocker lock(&m_mutex);
        for (const Entry& e : m_entries) {
            if (!e.name.isEmpty() && e.name != notification.name)
                continue;
            if (e.sender && e.sender != notification.object)
                continue;
            targets.append({e.observer, e.handler});
        }
    }
    // Handlers run outside the lock: they may add or remove observers, or post again.
    for (const auto& [observer, handler] : targets) {
        // An observer destroyed after the copy was taken is skipped.
        if (observer)
            (*handler)(notification);
    }
}

int NotificationCenter::observerCount(const QString& name) const {
    QMutexLocker lock(&m_mutex);
    int n = 0;
    // Counts entries with exactly this name and a live observer, not wildcard entries.
    for (const Entry& e : m_entries)
        if (e.name == name && e.observer)
            ++n;
    return n;
}
