#pragma once

#include <QString>
#include <optional>

// Generic-password items of the app, one per account name, holding text. Each item is a file
// readable only by the user, in a folder apart from the Library folder, so the keychain outlives
// the user file as it does on a phone.
class Keychain {
public:
    static std::optional<QString> string(const QString& account);
    // Storing nothing deletes the item. Answers false when the item could not be written.
    static bool setString(const QString& account, const std::optional<QString>& value);

    static QString pathForAccount(const QString& account);
};
