#include "platform/foundation/Keychain.h"

#include "platform/foundation/Folders.h"

#include <QFile>
#include <QSaveFile>

QString Keychain::pathForAccount(const QString& account) {
    // Hex keeps any account name a single, harmless file name.
    return Folders::keychain() + QStringLiteral("/") +
           QString::fromLatin1(account.toUtf8().toHex()) + QStringLiteral(".item");
}

std::optional<QString> Keychain::string(const QString& account) {
    QFile file(pathForAccount(account));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool Keychain::setString(const QString& account, const std::optional<QString>& value) {
    const QString path = pathForAccount(account);
    if (!value) {
        QFile::remove(path);
        return true;
    }
    if (!Folders::ensure(Folders::keychain(), true))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Restrict before any byte is written, so the secret is never readable by others.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(value->toUtf8());
    return file.commit();
}
