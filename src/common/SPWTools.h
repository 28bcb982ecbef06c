#pragma once

#include <QString>
#include <optional>

// Helpers shared by the screens. The credential store keeps the phone number and password of
// the last successful login under the suite "User"; the password itself goes to the keychain.
class SPWTools {
public:
    // Storing nothing removes the key.
    static void setUserInfoWithString(const std::optional<QString>& value, const QString& key);
    static std::optional<QString> getUserString(const QString& key);

    // Keys of the store whose values are secrets and therefore live in the keychain.
    static bool isSecretKey(const QString& key);
};
