/*
 * Keeps one process-wide bridge: an identifier is registered, and open-URL callbacks whose scheme
 * matches it are stored and passed to an optional delegate.
 */
#include "platform/services/MessagingBridge.h"

MessagingBridge& MessagingBridge::instance() {
    static MessagingBridge bridge;
    return bridge;
}

bool MessagingBridge::registerApp(const QString& appId) {
    if (appId.isEmpty())
        return false;
    m_appId = appId;
    return true;
}

bool MessagingBridge::handleOpenURL(const QUrl& url, Delegate* delegate) {
    // Before any registration nothing is taken, and the match ignores case.
    if (m_appId.isEmpty() || url.scheme().compare(m_appId, Qt::CaseInsensitive) != 0)
        return false;
    m_handledURLs.append(url);
    if (delegate)
        delegate->messagingBridgeDidReceive(url);
    return true;
}

void MessagingBridge::reset() {
    *this = MessagingBridge();
}
