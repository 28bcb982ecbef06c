#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/Values.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

UserDefaults UserDefaults::standard() {
    return UserDefaults(Folders::defaults() + QStringLiteral("/standard.ini"));
}

UserDefaults UserDefaults::suite(const QString& name) {
    // Suite names come from code, but keep them to one file name all the same.
    QString safe = name;
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return UserDefaults(Folders::defaults() + QStringLiteral("/suite.") + safe +
                        QStringLiteral(".ini"));
}

QVariant UserDefaults::value(const QString& key) const {
    QSettings settings(m_path, QSettings::IniFormat);
    return settings.value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    Folders::ensure(QFileInfo(m_path).absolutePath());
    {
        QSettings settings(m_path, QSettings::IniFormat);
        // Writing is a synced file replaced on disk, milliseconds on the main thread: a value
        // the file already holds (the phone number of every automatic login) is not written
        // again.
        const QVariant stored = settings.value(key);
        if (value.isValid() ? stored != value : stored.isValid()) {
            if (!value.isValid())
                settings.remove(key);
            else
                settings.setValue(key, value);
            settings.sync();
        }
    }
    // QSettings gives no say over the mode of the file it writes; its folder is private anyway.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void UserDefaults::setString(const QString& key, const std::optional<QString>& value) {
    setValue(key, value ? QVariant(*value) : QVariant());
}

bool UserDefaults::boolValue(const QString& key) const {
    const QVariant v = value(key);
    if (!v.isValid())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    return Values::boolValue(v.toString());
}
