#include "platform/foundation/Folders.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>

namespace {
QMutex rootMutex;
QString configuredRoot;
} // namespace

QString Folders::root() {
    QMutexLocker lock(&rootMutex);
    if (configuredRoot.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        configuredRoot = base + QStringLiteral("/Sproutway");
    }
    return configuredRoot;
}

void Folders::setRoot(const QString& root) {
    QMutexLocker lock(&rootMutex);
    configuredRoot = root;
}

QString Folders::library() {
    return root() + QStringLiteral("/Library");
}
QString Folders::defaults() {
    return root() + QStringLiteral("/Preferences");
}
QString Folders::keychain() {
    return root() + QStringLiteral("/Keychain");
}

bool Folders::ensure(const QString& path, bool privateToUser) {
    if (!QDir().mkpath(path))
        return false;
    if (privateToUser)
        return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}
