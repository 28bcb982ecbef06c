#pragma once

#include "platform/services/RemoteNotifications.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// The push-notification service client. No push service is reached from here: the client keeps
// what the app hands it (set-up, notification types, device token, each payload) so start-up and
// routing can be checked, and a deployment or a test supplies what the service would answer
// (the registration identifier, the moment it has connected). Main thread only.
class PushService {
public:
    // Posted on the default notification centre, with the client as sender, once the client
    // has connected and holds a registration identifier.
    static constexpr QLatin1StringView DidConnectNotification{"PushServiceDidConnectNotification"};

    static PushService& instance();

    // The application key of this deployment ("push/applicationKey" in the deployment file).
    static QString applicationKeySetting();

    void setup(const QVariantMap& launchOptions, const QString& appKey, const QString& channel,
               bool production);
    bool isSetUp() const { return m_setUp; }
    QVariantMap launchOptions() const { return m_launchOptions; }
    QString appKey() const { return m_appKey; }
    QString channel() const { return m_channel; }
    bool isProduction() const { return m_production; }

    // The kinds of notification the app wants shown; categories are not used.
    void registerForRemoteNotificationTypes(RemoteNotifications::Types types);
    RemoteNotifications::Types registeredTypes() const { return m_types; }

    void registerDeviceToken(const QByteArray& token);
    QByteArray deviceToken() const { return m_deviceToken; }

    // Each payload the app hands over, oldest first.
    void handleRemoteNotification(const QVariantMap& payload);
    QList<QVariantMap> handledNotifications() const { return m_handled; }

    void clearAllLocalNotifications();
    int localNotificationClears() const { return m_localClears; }

    // Nothing until the service has assigned one.
    std::optional<QString> registrationID() const;
    void setRegistrationID(const std::optional<QString>& identifier);

    // What the service does once connected: keeps the identifier and posts
    // DidConnectNotification.
    void connect(const std::optional<QString>& registrationID);

    // Forgets everything (tests).
    void reset();

private:
    PushService() = default;

    bool m_setUp = false;
    QVariantMap m_launchOptions;
    QString m_appKey;
    QString m_channel;
    bool m_production = false;
    RemoteNotifications::Types m_types;
    QByteArray m_deviceToken;
    QList<QVariantMap> m_handled;
    int m_localClears = 0;
    std::optional<QString> m_registrationID;
};
