/*
 * Answers read, write and remove calls on the desktop secret store by handing each one as a
 * QtKeychain job to a thread of the store's own and blocking the caller on a semaphore until the
 * job's finished signal fills in a shared Answer or the timeout passes. The constructor starts
 * that thread with a context object living on it, and every job is created there by a queued call,
 * so its signals are handled on that thread's event loop. ifAnswering checks the session bus for a
 * known secret service, then probes it with a short timeout before switching to the normal one.
 */
#include "platform/foundation/QtKeychainStore.h"

#include "platform/foundation/Log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSemaphore>
#include <QThread>
#include <algorithm>
#include <qt6keychain/keychain.h>

namespace {
constexpr QLatin1StringView Service{"Sproutway"};
// A store that has not answered by then (a locked desktop prompting, say) counts as failed. The
// start-up probe waits less: an app that cannot reach the store uses its files instead.
constexpr int AnswerTimeoutMs = 20000;
constexpr int ProbeTimeoutMs = 3000;
// Passed to run() as a plain int to choose which job to create.
enum Kind { Read, Write, Remove };

// NotFound is kept apart from Failed so a caller can tell an absent entry from a store that did
// not work; any other QKeychain error counts as Failed.
KeychainStore::Status statusOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
        return KeychainStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return KeychainStore::Status::NotFound;
    default:
        return KeychainStore::Status::Failed;
    }
}
} // namespace

// Shared by the caller and the job's finished handler: the handler fills the fields and then
// releases done, and the caller reads them only after acquiring it.
struct QtKeychainStore::Answer {
    QSemaphore done;
    Status status = Status::Failed;
    QString value;
    QString error;
};

// m_context has no parent and lives on m_thread, so lambdas queued to it run there.
QtKeychainStore::QtKeychainStore() {
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Keychain"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    m_thread->start();
}

QtKeychainStore::~QtKeychainStore() {
    // The jobs still running are children of nothing the caller can reach; the context goes on
    // its own thread, before the thread stops.
    QMetaObject::invokeMethod(
        m_context, [c = m_context] { delete c; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QString QtKeychainStore::name() const {
    return QStringLiteral("the system's secret store");
}

// On a timeout the caller gets a fresh Answer marked Failed with the text "no answer"; the handler
// still holds the first one, so a late finish writes into memory that is still alive but no one
// reads.
std::shared_ptr<QtKeychainStore::Answer> QtKeychainStore::run(int kind, const QString& account,
                                                              const QString& value) {
    auto answer = std::make_shared<Answer>();
    QMetaObject::invokeMethod(
        m_context,
        [answer, kind, account, value] {
            QKeychain::Job* job = nullptr;
            if (kind == Read) {
                job = new QKeychain::ReadPasswordJob(Service);
            } else if (kind == Write) {
                auto* writing = new QKeychain::WritePasswordJob(Service);
                writing->setTextData(value);
                job = writing;
            } else {
                job = new QKeychain::DeletePasswordJob(Service);
            }
            // The job deletes itself after it emits finished.
            job->setAutoDelete(true);
            job->setKey(account);
            // With the job as context the handler runs on the keychain thread; a value is copied
            // only from a read job.
            QObject::connect(job, &QKeychain::Job::finished, job, [answer](QKeychain::Job* j) {
                answer->status = statusOf(j->error());
                answer->error = j->errorString();
                if (auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(j))
                    answer->value = reading->textData();
                // Released last, so every field is set before the waiting caller wakes.
                answer->done.release();
            });
            job->start();
        },
        Qt::QueuedConnection);
    if (!answer->done.tryAcquire(1, m_timeoutMs)) {
        auto late = std::make_shared<Answer>();
        late->error = QStringLiteral("no answer");
        return late;
    }
    return answer;
}

// value is left untouched unless the entry was found; NotFound is not logged.
KeychainStore::Status QtKeychainStore::read(const QString& account, QString* value) {
    const auto answer = run(Read, account, {});
    if (answer->status == Status::Ok)
        *value = answer->value;
    if (answer->status == Status::Failed)
        SPWLogError(QStringLiteral("keychain: reading %1 failed: %2").arg(account, answer->error));
    return answer->status;
}

KeychainStore::Status QtKeychainStore::write(const QString& account, const QString& value) {
    const auto answer = run(Write, account, value);
    if (answer->status != Status::Ok)
        SPWLogError(QStringLiteral("keychain: writing %1 failed: %2").arg(account, answer->error));
    // A NotFound from a write folds into Failed.
    return answer->status == Status::Ok ? Status::Ok : Status::Failed;
}

KeychainStore::Status QtKeychainStore::remove(const QString& account) {
    const auto answer = run(Remove, account, {});
    // Removing an entry that is absent counts as Ok.
    return answer->status == Status::Failed ? Status::Failed : Status::Ok;
}

std::shared_ptr<KeychainStore> QtKeychainStore::ifAnswering() {
    // Without a session bus nothing can answer; asking would only try to start one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* registry = bus.isConnected() ? bus.interface() : nullptr;
    if (!registry)
        return nullptr;
    const QStringList services{QStringLiteral("org.freedesktop.secrets"),
                               QStringLiteral("org.kde.kwalletd5"),
                               QStringLiteral("org.kde.kwalletd6")};
    // A service that is not running but the bus can start on demand also counts as present.
    const QStringList activatable = registry->activatableServiceNames().value();
    const bool present = std::any_of(services.cbegin(), services.cend(), [&](const QString& s) {
        return registry->isServiceRegistered(s).value() || activatable.contains(s);
    });
    if (!present)
        return nullptr;
    // Registered is not yet answering: QtKeychain may lack the library to reach the service.
    auto store = std::make_shared<QtKeychainStore>();
    // The probe reads an account that need not exist: NotFound still shows the store answered, and
    // only Failed, a timeout included, rejects it.
    store->m_timeoutMs = ProbeTimeoutMs;
    QString unused;
    if (store->read(QStringLiteral("SPWKeychainProbe"), &unused) == Status::Failed)
        return nullptr;
    // Later calls wait the full time, since a locked store may be prompting the user.
    store->m_timeoutMs = AnswerTimeoutMs;
    return store;
}
