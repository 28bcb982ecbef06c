#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

struct Notification {
    QString name;
    const void* object = nullptr; // the sender, compared by identity only
    QVariantMap userInfo;
};

// Observers by name and sender. An observer is removed automatically when it is destroyed, so a
// screen that goes away never receives a late notification. Posting is synchronous, on the
// posting thread.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // An empty name matches every name; a null sender matches every sender.
    void addObserver(QObject* observer, const QString& name, const void* sender, Handler handler);
    void removeObserver(QObject* observer, const QString& name = QString());
    void post(const QString& name, const void* sender = nullptr,
              const QVariantMap& userInfo = QVariantMap());
    void post(const Notification& notification);

    int observerCount(const QString& name) const;

private:
    struct Entry {
        QPointer<QObject> observer;
        const QObject* key = nullptr;
        QString name;
        const void* sender = nullptr;
        std::shared_ptr<Handler> handler;
    };
    void forget(const QObject* observer);

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
};
