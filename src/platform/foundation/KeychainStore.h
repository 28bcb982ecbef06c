#pragma once

#include <QString>

// Where keychain items live: the system's secret store, or private files. Each item is text
// under an account name. Calls block until the store has answered.
class KeychainStore {
public:
    enum class Status { Ok, NotFound, Failed };

    virtual ~KeychainStore() = default;
    // Names the store in the log line that says where secrets live.
    virtual QString name() const = 0;
    virtual Status read(const QString& account, QString* value) = 0;
    virtual Status write(const QString& account, const QString& value) = 0;
    // Removing an item that does not exist is Ok.
    virtual Status remove(const QString& account) = 0;
};
