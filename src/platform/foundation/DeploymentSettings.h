#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <utility>

// The settings of one deployment: server addresses, the shared request salt and the outside
// services' keys. Read from the file named by SPWAPP_DEPLOYMENT, else deployment.ini in the data
// folder found from the program's own (share/sproutway/ beside bin/, in an install and in the
// build folder alike). A few addresses can be overridden from the environment (see
// environmentOverrides()), so that scripts/run points the app at the local sandbox. Nothing of
// this is written in code, so a deployment changes them without a build.
class DeploymentSettings {
public:
    static DeploymentSettings& instance();

    // Reads the file; answers false (and keeps empty settings) when it cannot be read.
    bool load(const QString& path);
    static QString defaultPath();
    // Environment variables that replace one setting each when set and not empty:
    // SPWAPP_GATEWAY (server/gateway), SPWAPP_UPLOAD_HOST and SPWAPP_PUBLIC_BUCKET (the object
    // store), SPWAPP_WEATHER_ADDRESS (weather/address) and SPWAPP_LOCATION (location/fixed).
    // Secrets are never taken from here.
    static QList<std::pair<const char*, QString>> environmentOverrides();

    QVariant value(const QString& key, const QVariant& fallback = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);

    QString gatewayAddress() const;
    void setGatewayAddress(const QString& address);
    QString requestSalt() const;
    // Limits of every transfer of the request layer: the stall time-out, the whole-transfer
    // deadline (both in seconds in the file) and the largest reply body (in kilobytes).
    int transferTimeoutMilliseconds() const;
    int transferDeadlineMilliseconds() const;
    qint64 maximumReplyBytes() const;

private:
    DeploymentSettings();
    // Request workers read the gateway while a test or the app may be changing it.
    mutable QMutex m_mutex;
    QVariantMap m_values;
    QString m_loadedPath;
};
