#include "platform/foundation/FileKeychainStore.h"

#include "platform/foundation/Folders.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/WriteBehind.h"

#include <QDir>
#include <QFile>

QString FileKeychainStore::name() const {
    return QStringLiteral("private files in %1").arg(Folders::keychain());
}

QString FileKeychainStore::pathForAccount(const QString& account) {
    // Hex keeps any account name a single, harmless file name.
    return Folders::keychain() + QStringLiteral("/") +
           QString::fromLatin1(account.toUtf8().toHex()) + QStringLiteral(".item");
}

void FileKeychainStore::removeStaleTemporaries() {
    static const QString Item = QStringLiteral(".item");
    const QDir folder(Folders::keychain());
    for (const QString& name :
         folder.entryList({QStringLiteral("*") + Item + QStringLiteral(".*")}, QDir::Files)) {
        // Items are written the way archives are: "<item>.XXXXXX" beside the item.
        const QString item = name.left(name.lastIndexOf(QLatin1Char('.')));
        if (item.endsWith(Item))
            KeyedArchive::removeStaleTemporaries(folder.filePath(item));
    }
}

KeychainStore::Status FileKeychainStore::read(const QString& account, QString* value) {
    // A write still on its way to the disk is what the item holds.
    if (const auto waiting = WriteBehind::pending(pathForAccount(account))) {
        if (!*waiting)
            return Status::NotFound;
        *value = QString::fromUtf8(**waiting);
        return Status::Ok;
    }
    QFile file(pathForAccount(account));
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? Status::Failed : Status::NotFound;
    *value = QString::fromUtf8(file.readAll());
    return Status::Ok;
}

KeychainStore::Status FileKeychainStore::write(const QString& account, const QString& value) {
    // Atomic and private on disk, written behind the caller (a login writes several items in a
    // row on its way to the home).
    WriteBehind::write(pathForAccount(account), value.toUtf8());
    return Status::Ok;
}

KeychainStore::Status FileKeychainStore::remove(const QString& account) {
    WriteBehind::write(pathForAccount(account), std::nullopt);
    return Status::Ok;
}
