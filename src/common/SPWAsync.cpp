#include "common/SPWAsync.h"

#include "platform/foundation/NotificationQueue.h"

#include <QCoreApplication>

void SPW_AsyncNotif(const QString& name, const void* object, const QVariantMap& userInfo) {
    // Hop to the main thread first, then wait for the end of that pass: a notification posted
    // on the main thread is never delivered inside the caller.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [name, object, userInfo] {
            NotificationQueue::mainQueue().enqueue(Notification{name, object, userInfo});
        },
        Qt::QueuedConnection);
}
