#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class KeychainStore;

// Generic-password items of the app, one per account name, holding text. They live in the
// system's secret store when one answers at start-up (chooseStore), else in private files
// (FileKeychainStore). Items the files still hold move into the secret store when first read,
// and an item the secret store refuses is kept in the files, so nothing saved is lost.
class Keychain {
public:
    static std::optional<QString> string(const QString& account);
    // Storing nothing deletes the item. Answers false when the item could not be written.
    static bool setString(const QString& account, const std::optional<QString>& value);

    // The file of an item in the private-file store.
    static QString pathForAccount(const QString& account);

    // The secret store in front of the files; none (the files alone) until chosen.
    static void setSecretStore(std::shared_ptr<KeychainStore> store);
    static std::shared_ptr<KeychainStore> secretStore();

    // Start-up: installs what `makeSecretStore` gives (nothing when no secret service answers)
    // and says once in the log which store keeps the secrets. Answers that store's name.
    static QString
    chooseStore(const std::function<std::shared_ptr<KeychainStore>()>& makeSecretStore);
};
