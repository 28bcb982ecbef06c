/*
 * Resolves the app's folders below one root and creates them with owner-only permissions. Each
 * named folder is derived from root() at call time, so a later setRoot moves them all; ensure then
 * walks from the root down to the target.
 */
#include "platform/foundation/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {
QBasicMutex rootMutex;
QString& configuredRoot() {
    static QString value;
    return value;
}
} // namespace

QString Folders::root() {
    QMutexLocker lock(&rootMutex);
    // An empty root, including one set by setRoot with an empty text, is replaced by the default
    // on the next call.
    if (configuredRoot().isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        configuredRoot() = base + QStringLiteral("/Sproutway");
    }
    return configuredRoot();
}

void Folders::setRoot(const QString& root) {
    QMutexLocker lock(&rootMutex);
    configuredRoot() = root;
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
QString Folders::caches() {
    return root() + QStringLiteral("/Caches");
}

namespace {
constexpr QFile::Permissions PrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions PrivateFile = QFile::ReadOwner | QFile::WriteOwner;

bool makeFolderPrivate(const QString& path) {
    // The folders missing above it are made private too: mkpath would leave them open to
    // everyone (~/.local/share on a fresh account). Folders that exist keep their mode.
    QStringList missing;
    // Climbs until it reaches a folder that exists: for /a/b/c with only /a present, missing
    // becomes /a/b then /a/b/c, so parents are made first.
    for (QString folder = QDir::cleanPath(path); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            break;
        folder = up;
    }
    for (const QString& folder : missing) {
        // A failed mkdir is accepted when the folder exists anyway, as when another process made
        // it meanwhile.
        if (!QDir().mkdir(folder, PrivateFolder) && !QFileInfo(folder).isDir())
            return false;
    }
    // Also tightens folders that an older version created open to everyone.
    return QFile::setPermissions(path, PrivateFolder);
}
} // namespace

bool Folders::ensure(const QString& path) {
    const QString top = QDir::cleanPath(root());
    const QString target = QDir::cleanPath(path);
    // The added slash keeps a sibling that only shares the prefix, such as <root>X, outside, so it
    // is handled alone.
    if (target != top && !target.startsWith(top + QLatin1Char('/')))
        return makeFolderPrivate(target);
    if (!makeFolderPrivate(top))
        return false;
    QString folder = top;
    // With root /r and target /r/Library/x, below holds Library and x, and /r/Library then
    // /r/Library/x are made private in turn.
    const QStringList below = target.mid(top.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& name : below) {
        folder += QLatin1Char('/') + name;
        if (!makeFolderPrivate(folder))
            return false;
    }
    return true;
}

bool Folders::makePrivate(QFileDevice& file) {
    return file.setPermissions(PrivateFile);
}

void Folders::keepCreationsPrivate() {
    ::umask(S_IRWXG | S_IRWXO);
}
