#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The operating system's side of remote notifications: registering the app for them, the
// user-notification settings, and the application badge. Nothing reaches a real notification
// service here; every call is recorded so the app's start-up can be checked, and a deployment
// or a test hands in the outcome of the registration (a device token or an error). Main thread
// only.
class RemoteNotifications {
public:
    enum class Type { Badge = 0x1, Sound = 0x2, Alert = 0x4 };
    Q_DECLARE_FLAGS(Types, Type)
    // What the app answers the system after handling a notification in the background.
    enum class FetchResult { NewData, NoData, Failed };

    static RemoteNotifications& instance();

    // The current way: ask for remote notifications, then register the settings the user sees.
    void registerForRemoteNotifications();
    void registerUserNotificationSettings(Types types);
    // The way of systems before 8.0: both in one call.
    void registerForRemoteNotificationTypes(Types types);

    // Every registration call so far, in order, e.g. "registerForRemoteNotifications",
    // "registerUserNotificationSettings:7".
    QStringList calls() const { return m_calls; }
    Types userNotificationTypes() const { return m_types; }

    // What the user lets the app show, as set in the phone's own settings: every kind the app
    // registered for until the user (or a test) says otherwise.
    Types currentUserNotificationTypes() const { return m_allowed.value_or(m_types); }
    // The same permission as systems before 8.0 report it.
    Types enabledRemoteNotificationTypes() const { return currentUserNotificationTypes(); }
    void setAllowedTypes(Types types) { m_allowed = types; }

    // Where the outcome of a registration goes (the app delegate sets these).
    void setDeviceTokenHandler(std::function<void(const QByteArray&)> handler);
    void setFailureHandler(std::function<void(const Error&)> handler);
    // The system's answers; each reaches its handler when one is set.
    void deliverDeviceToken(const QByteArray& token);
    void failRegistration(const Error& error);

    int applicationIconBadgeNumber() const { return m_badge; }
    // Negative values count as 0. Setting 0 also clears the app's delivered notifications.
    void setApplicationIconBadgeNumber(int number);
    // Every badge value set, in order, so a quick 1-then-0 can be seen.
    QList<int> badgeHistory() const { return m_badgeHistory; }
    int deliveredNotificationClears() const { return m_deliveredClears; }

    // Forgets calls, handlers and badge (tests).
    void reset();

private:
    RemoteNotifications() = default;

    QStringList m_calls;
    Types m_types;
    std::optional<Types> m_allowed;
    std::function<void(const QByteArray&)> m_tokenHandler;
    std::function<void(const Error&)> m_failureHandler;
    int m_badge = 0;
    QList<int> m_badgeHistory;
    int m_deliveredClears = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RemoteNotifications::Types)
