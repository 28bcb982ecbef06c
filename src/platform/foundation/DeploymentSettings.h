#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>

// The settings of one deployment: server addresses, the shared request salt and the outside
// services' keys. Read from config/deployment.ini beside the binary (or the file named by
// SPWAPP_DEPLOYMENT); SPWAPP_GATEWAY overrides the gateway address alone. Nothing of this is
// written in code, so a deployment changes them without a build.
class DeploymentSettings {
public:
    static DeploymentSettings& instance();

    // Reads the file; answers false (and keeps empty settings) when it cannot be read.
    bool load(const QString& path);
    static QString defaultPath();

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
