#include "platform/foundation/FileKeychainStore.h"

#include "platform/foundation/Folders.h"

#include <QFile>
#include <QSaveFile>

QString FileKeychainStore::name() const {
    return QStringLiteral("private files in %1").arg(Folders::keychain());
}

QString FileKeychainStore::pathForAccount(const QString& account) {
    // Hex keeps any account name a single, harmless file name.
    return Folders::keychain() + QStringLiteral("/") +
           QString::fromLatin1(account.toUtf8().toHex()) + QStringLiteral(".item");
}

KeychainStore::Status FileKeychainStore::read(const QString& account, QString* value) {
    QFile file(pathForAccount(account));
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? Status::Failed : Status::NotFound;
    *value = QString::fromUtf8(file.readAll());
    return Status::Ok;
}

KeychainStore::Status FileKeychainStore::write(const QString& account, const QString& value) {
    if (!Folders::ensure(Folders::keychain()))
        return Status::Failed;
    QSaveFile file(pathForAccount(account));
    if (!file.open(QIODevice::WriteOnly) || !Folders::makePrivate(file))
        return Status::Failed;
    file.write(value.toUtf8());
    return file.commit() ? Status::Ok : Status::Failed;
}

KeychainStore::Status FileKeychainStore::remove(const QString& account) {
    QFile file(pathForAccount(account));
    return !file.exists() || file.remove() ? Status::Ok : Status::Failed;
}
