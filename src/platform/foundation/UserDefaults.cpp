#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/foundation/WriteBehind.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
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

namespace {
// Values set but not yet on disk, by file and key (an invalid QVariant: removed). The settings
// file is written behind the caller, so a read in this process answers from here first.
struct Waiting {
    quint64 generation = 0;
    QVariant value;
};
QBasicMutex waitingMutex;
QHash<QString, QHash<QString, Waiting>>& waitingFiles() {
    static QHash<QString, QHash<QString, Waiting>> value;
    return value;
}
quint64 waitingGeneration = 0;

// On the writer's thread: everything waiting for `path` goes into the file at once.
void writeWaiting(const QString& path) {
    QHash<QString, Waiting> written;
    {
        QMutexLocker lock(&waitingMutex);
        written = waitingFiles().value(path);
    }
    if (written.isEmpty())
        return;
    Folders::ensure(QFileInfo(path).absolutePath());
    {
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (!it->value.isValid())
                settings.remove(it.key());
            else
                settings.setValue(it.key(), it->value);
        }
        settings.sync();
        if (settings.status() != QSettings::NoError)
            SPWLogError(QStringLiteral("could not write %1").arg(path));
    }
    // QSettings gives no say over the mode of the file it writes; its folder is private anyway.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QMutexLocker lock(&waitingMutex);
    auto& files = waitingFiles();
    auto file = files.find(path);
    if (file == files.end())
        return;
    // A key set again meanwhile stays until its own write.
    for (auto it = written.cbegin(); it != written.cend(); ++it) {
        const auto now = file->constFind(it.key());
        if (now != file->constEnd() && now->generation == it->generation)
            file->erase(now);
    }
    if (file->isEmpty())
        files.erase(file);
}
} // namespace

QVariant UserDefaults::value(const QString& key) const {
    {
        QMutexLocker lock(&waitingMutex);
        const auto& files = waitingFiles();
        if (const auto file = files.constFind(m_path); file != files.constEnd()) {
            if (const auto it = file->constFind(key); it != file->constEnd())
                return it->value;
        }
    }
    QSettings settings(m_path, QSettings::IniFormat);
    return settings.value(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    // A value the store already holds (the phone number of every automatic login) is not
    // written again.
    const QVariant stored = this->value(key);
    if (value.isValid() ? stored == value : !stored.isValid())
        return;
    {
        QMutexLocker lock(&waitingMutex);
        waitingFiles()[m_path][key] = Waiting{++waitingGeneration, value};
    }
    // Writing the file waits for the disk: it happens behind the caller, in order with the
    // other files written behind, and before the process ends.
    WriteBehind::run(m_path, [path = m_path] { writeWaiting(path); });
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
