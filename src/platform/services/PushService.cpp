/*
 * Records into one process-wide client whatever the app hands the push service; setters overwrite,
 * while payloads and clears accumulate.
 */
#include "platform/services/PushService.h"

#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/NotificationCenter.h"

PushService& PushService::instance() {
    static PushService service;
    return service;
}

QString PushService::applicationKeySetting() {
    return DeploymentSettings::instance().value(QStringLiteral("push/applicationKey")).toString();
}

void PushService::setup(const QVariantMap& launchOptions, const QString& appKey,
                        const QString& channel, bool production) {
    // Once set up, the flag stays true; only reset clears it.
    m_setUp = true;
    m_launchOptions = launchOptions;
    m_appKey = appKey;
    m_channel = channel;
    m_production = production;
}

void PushService::registerForRemoteNotificationTypes(RemoteNotifications::Types types) {
    m_types = types;
}

void PushService::registerDeviceToken(const QByteArray& token) {
    m_deviceToken = token;
}

void PushService::handleRemoteNotification(const QVariantMap& payload) {
    m_handled.append(payload);
}

void PushService::clearAllLocalNotifications() {
    ++m_localClears;
}

std::optional<QString> PushService::registrationID() const {
    return m_registrationID;
}

void PushService::setRegistrationID(const std::optional<QString>& identifier) {
    m_registrationID = identifier;
}

// The given identifier replaces the stored one, an empty one included, before the notification is
// posted with this client as sender.
void PushService::connect(const std::optional<QString>& registrationID) {
    m_registrationID = registrationID;
    NotificationCenter::defaultCenter().post(DidConnectNotification, this);
}

// Assigns a default-constructed client over this one, so every field, the handled payloads and
// clear count included, goes back to its start value.
void PushService::reset() {
    *this = PushService();
}
