/*
 * Keeps one text secret per account name, in a secret store installed at start-up or, without one,
 * in a file store that always exists behind it. The chosen store is a shared pointer guarded by a
 * mutex, and each call copies it once, so a concurrent setSecretStore cannot pull it away
 * mid-call. Reads try the secret store first and fall back to the files, moving a file item across
 * when the secret store said NotFound. Writes prefer the secret store and drop any file copy; when
 * it refuses, the files keep the item.
 */
#include "platform/foundation/Keychain.h"

#include "platform/foundation/FileKeychainStore.h"
#include "platform/foundation/Log.h"

#include <QMutex>

namespace {
// Guards only the chosen pointer; the stores' own reads and writes run outside it.
QBasicMutex storeMutex;
std::shared_ptr<KeychainStore>& chosen() {
    static std::shared_ptr<KeychainStore> value;
    return value;
}

// Created on first use and never replaced, so it backs every call whether or not a secret store is
// set.
FileKeychainStore& files() {
    static FileKeychainStore store;
    return store;
}
} // namespace

QString Keychain::pathForAccount(const QString& account) {
    return FileKeychainStore::pathForAccount(account);
}

void Keychain::setSecretStore(std::shared_ptr<KeychainStore> store) {
    QMutexLocker lock(&storeMutex);
    chosen() = std::move(store);
}

std::shared_ptr<KeychainStore> Keychain::secretStore() {
    QMutexLocker lock(&storeMutex);
    return chosen();
}

QString
Keychain::chooseStore(const std::function<std::shared_ptr<KeychainStore>()>& makeSecretStore) {
    std::shared_ptr<KeychainStore> store = makeSecretStore ? makeSecretStore() : nullptr;
    // With no secret store made, the name logged and returned is the file store's.
    const QString name = store ? store->name() : files().name();
    setSecretStore(std::move(store));
    SPWLogConsole(QStringLiteral("keychain: secrets are kept in %1").arg(name));
    return name;
}

std::optional<QString> Keychain::string(const QString& account) {
    const std::shared_ptr<KeychainStore> secret = secretStore();
    QString value;
    // Only NotFound lets the item move below: a Failed read still returns the file's copy but
    // leaves it in place, so an item the secret store holds but could not read is not overwritten.
    KeychainStore::Status fromSecret = KeychainStore::Status::NotFound;
    if (secret) {
        fromSecret = secret->read(account, &value);
        if (fromSecret == KeychainStore::Status::Ok)
            return value;
    }
    if (files().read(account, &value) != KeychainStore::Status::Ok)
        return std::nullopt;
    // An item from before the secret store answered moves there, and leaves no file behind.
    if (secret && fromSecret == KeychainStore::Status::NotFound &&
        secret->write(account, value) == KeychainStore::Status::Ok)
        files().remove(account);
    return value;
}

bool Keychain::setString(const QString& account, const std::optional<QString>& value) {
    const std::shared_ptr<KeychainStore> secret = secretStore();
    if (!value) {
        // The file removal runs first and whatever the secret store answers; the result is true
        // only when every store asked answered Ok.
        bool removed = files().remove(account) == KeychainStore::Status::Ok;
        if (secret)
            removed = secret->remove(account) == KeychainStore::Status::Ok && removed;
        return removed;
    }
    if (secret) {
        if (secret->write(account, *value) == KeychainStore::Status::Ok) {
            files().remove(account); // an older copy must not come back
            return true;
        }
        SPWLogError(QStringLiteral("keychain: %1 refused the item %2; kept in private files")
                        .arg(secret->name(), account));
    }
    // Reached with no secret store, or after it refused the write.
    return files().write(account, *value) == KeychainStore::Status::Ok;
}
