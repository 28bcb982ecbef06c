#pragma once

#include "platform/foundation/KeychainStore.h"

// Keychain items as files readable only by the user, one per account, in a private folder apart
// from the Library folder, so the keychain outlives the user file as it does on a phone. The
// store of machines without a secret service, and the fallback when that service fails.
class FileKeychainStore : public KeychainStore {
public:
    QString name() const override;
    Status read(const QString& account, QString* value) override;
    Status write(const QString& account, const QString& value) override;
    Status remove(const QString& account) override;

    static QString pathForAccount(const QString& account);
    // A save killed halfway leaves its temporary copy of the secret beside the item; removes
    // those of every item, nothing else. Call it before the first write.
    static void removeStaleTemporaries();
};
