/*
 * Loads the deployment's settings from an INI file on first use of instance(), lays environment
 * overrides over them and serves them under a mutex to any thread. load replaces the whole map, so
 * a reload drops values set by setValue. The typed getters read through value() and turn seconds
 * or kilobytes into bounded integers.
 */
#include "platform/foundation/DeploymentSettings.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <limits>

DeploymentSettings& DeploymentSettings::instance() {
    // A function-local static, so the file is read on the first call only.
    static DeploymentSettings settings;
    return settings;
}

DeploymentSettings::DeploymentSettings() {
    load(defaultPath());
}

QString DeploymentSettings::defaultPath() {
    // A set variable wins outright, even when its file does not exist; load then keeps empty
    // settings.
    const QString fromEnvironment = qEnvironmentVariable("SPWAPP_DEPLOYMENT");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The data folder, found from the program's own folder: where an install puts the file, and
    // where the build folder keeps its copy. A program looks nowhere else, so an installed one
    // never reads a checkout that happens to sit where the build was.
    const QString besideBinary =
        QCoreApplication::instance()
            ? QCoreApplication::applicationDirPath()
            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    // cleanPath folds any . or .. steps that joining the binary's folder with SPW_BIN_TO_DATADIR
    // produces.
    return QDir::cleanPath(besideBinary + QStringLiteral("/" SPW_BIN_TO_DATADIR "/deployment.ini"));
}

QList<std::pair<const char*, QString>> DeploymentSettings::environmentOverrides() {
    return {
        {"SPWAPP_GATEWAY", QStringLiteral("server/gateway")},
        {"SPWAPP_UPLOAD_HOST", QStringLiteral("storage/uploadHost")},
        {"SPWAPP_PUBLIC_BUCKET", QStringLiteral("storage/publicBucket")},
        {"SPWAPP_WEATHER_ADDRESS", QStringLiteral("weather/address")},
        {"SPWAPP_LOCATION", QStringLiteral("location/fixed")},
    };
}

bool DeploymentSettings::load(const QString& path) {
    QVariantMap values;
    // Overrides apply only when the file exists; a missing file leaves every value, the
    // overridable ones included, empty.
    const bool found = QFileInfo::exists(path);
    if (found) {
        // allKeys gives group/key names such as server/gateway, the form that the getters look up.
        QSettings file(path, QSettings::IniFormat);
        for (const QString& key : file.allKeys())
            values.insert(key, file.value(key));
        for (const auto& [variable, key] : environmentOverrides()) {
            const QString value = qEnvironmentVariable(variable);
            if (!value.isEmpty())
                values.insert(key, value);
        }
    } else {
        SPWLogError(QStringLiteral("deployment settings not found at %1").arg(path));
    }
    // The map is built without the lock and swapped in under it, so readers see either the old
    // settings or the new ones, never half of each.
    QMutexLocker lock(&m_mutex);
    m_values = values;
    m_loadedPath = path;
    return found;
}

QVariant DeploymentSettings::value(const QString& key, const QVariant& fallback) const {
    QMutexLocker lock(&m_mutex);
    return m_values.value(key, fallback);
}

void DeploymentSettings::setValue(const QString& key, const QVariant& value) {
    QMutexLocker lock(&m_mutex);
    m_values.insert(key, value);
}

QString DeploymentSettings::gatewayAddress() const {
    return value(QStringLiteral("server/gateway")).toString();
}

void DeploymentSettings::setGatewayAddress(const QString& address) {
    setValue(QStringLiteral("server/gateway"), address);
}

QString DeploymentSettings::requestSalt() const {
    return value(QStringLiteral("server/requestSalt")).toString();
}

namespace {
// A setting read as a number and scaled, kept within [0, most] before any integer cast (a
// mistyped huge value must not overflow).
qint64 scaledSetting(const QVariant& raw, double scale, qint64 most) {
    const double scaled = raw.toDouble() * scale;
    // Zero, negative and non-numeric values give 0, which the callers pass on unchanged.
    if (!(scaled > 0)) // also NaN
        return 0;
    // The comparison is done in double before the cast: 1e12 seconds times 1000 is beyond int's
    // range and clamps to 2147483647.
    return scaled >= double(most) ? most : qint64(scaled);
}
} // namespace

// The default of 30 seconds gives 30000; a value of 2.5 in the file gives 2500.
int DeploymentSettings::transferTimeoutMilliseconds() const {
    return int(scaledSetting(value(QStringLiteral("server/transferTimeout"), 30), 1000,
                             std::numeric_limits<int>::max()));
}

int DeploymentSettings::transferDeadlineMilliseconds() const {
    return int(scaledSetting(value(QStringLiteral("server/transferDeadline"), 60), 1000,
                             std::numeric_limits<int>::max()));
}

// The default of 4096 kilobytes gives 4194304 bytes; the cap is half of qint64's maximum.
qint64 DeploymentSettings::maximumReplyBytes() const {
    return scaledSetting(value(QStringLiteral("server/maximumReplySize"), 4096), 1024,
                         std::numeric_limits<qint64>::max() / 2);
}
