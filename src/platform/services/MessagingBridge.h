#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The messaging service's own bridge: registration, the installed-and-supported check and the
// service's open-URL callbacks. No messaging app exists on a desktop, so the check fails unless a
// deployment or a test says otherwise. Main thread only.
class MessagingBridge {
public:
    // Told about each callback the bridge takes.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void messagingBridgeDidReceive(const QUrl& /*url*/) {}
    };

    static MessagingBridge& instance();

    // An empty identifier is refused.
    bool registerApp(const QString& appId);
    QString registeredAppId() const { return m_appId; }

    bool isInstalledAndSupported() const { return m_installed; }
    void setInstalledAndSupported(bool installed) { m_installed = installed; }

    // Takes an address whose scheme is the registered identifier; keeps it and tells the delegate.
    bool handleOpenURL(const QUrl& url, Delegate* delegate);
    QList<QUrl> handledURLs() const { return m_handledURLs; }

    // Forgets everything (tests).
    void reset();

private:
    MessagingBridge() = default;

    QString m_appId;
    bool m_installed = false;
    QList<QUrl> m_handledURLs;
};
