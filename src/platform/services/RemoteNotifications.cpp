/*
 * Records registration calls and badge changes on one process-wide object and forwards the
 * system's answers to handlers the app sets.
 */
#include "platform/services/RemoteNotifications.h"

RemoteNotifications& RemoteNotifications::instance() {
    static RemoteNotifications center;
    return center;
}

void RemoteNotifications::registerForRemoteNotifications() {
    m_calls.append(QStringLiteral("registerForRemoteNotifications"));
}

void RemoteNotifications::registerUserNotificationSettings(Types types) {
    m_types = types;
    // Types are recorded as their bit value, e.g. Badge|Sound|Alert gives 7.
    m_calls.append(QStringLiteral("registerUserNotificationSettings:%1").arg(types.toInt()));
}

void RemoteNotifications::registerForRemoteNotificationTypes(Types types) {
    m_types = types;
    m_calls.append(QStringLiteral("registerForRemoteNotificationTypes:%1").arg(types.toInt()));
}

void RemoteNotifications::setDeviceTokenHandler(std::function<void(const QByteArray&)> handler) {
    m_tokenHandler = std::move(handler);
}

void RemoteNotifications::setFailureHandler(std::function<void(const Error&)> handler) {
    m_failureHandler = std::move(handler);
}

// Without a handler the token, like a failure below, is dropped.
void RemoteNotifications::deliverDeviceToken(const QByteArray& token) {
    if (m_tokenHandler)
        m_tokenHandler(token);
}

void RemoteNotifications::failRegistration(const Error& error) {
    if (m_failureHandler)
        m_failureHandler(error);
}

void RemoteNotifications::setApplicationIconBadgeNumber(int number) {
    // For example, -2 is stored and recorded as 0 and counts as a clear; each 0 set counts again.
    m_badge = qMax(0, number);
    m_badgeHistory.append(m_badge);
    if (m_badge == 0)
        ++m_deliveredClears;
}

// The registered and allowed types go back to none as well.
void RemoteNotifications::reset() {
    *this = RemoteNotifications();
}
