#pragma once

#include "platform/foundation/KeychainStore.h"

#include <memory>

class QThread;
class QObject;

// The desktop's secret store (the freedesktop secret service or KWallet) through QtKeychain.
// Jobs run on a thread of the store's own and the caller waits for their answer, so a caller
// never runs a nested event loop.
class QtKeychainStore : public KeychainStore {
public:
    QtKeychainStore();
    ~QtKeychainStore() override;
    QtKeychainStore(const QtKeychainStore&) = delete;
    QtKeychainStore& operator=(const QtKeychainStore&) = delete;

    QString name() const override;
    Status read(const QString& account, QString* value) override;
    Status write(const QString& account, const QString& value) override;
    Status remove(const QString& account) override;

    // A store when a secret service answers on the session bus, else none. Without a session
    // bus it answers at once, without starting anything.
    static std::shared_ptr<KeychainStore> ifAnswering();

private:
    struct Answer;
    std::shared_ptr<Answer> run(int kind, const QString& account, const QString& value);

    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;
    int m_timeoutMs = 20000; // how long a call waits for the store
};
