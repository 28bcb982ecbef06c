#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QUrl;

// The app store's lookup of the published version: one GET by the transport rules, like every
// transfer of the app. Main thread only.
class StoreVersionLookup : public QObject {
    Q_OBJECT
public:
    using Received = std::function<void(const QByteArray& body)>;
    using Failed = std::function<void(const Error& error)>;

    // Answers the body of a complete 2xx reply on a later turn, while `context` lives; a failure
    // goes to `failed` (when given) and is logged. The lookup keeps itself alive until then.
    static void fetch(const QUrl& address, QObject* context, Received received,
                      Failed failed = Failed());
    // The published version a lookup's body names: results[0].version when it is a text.
    static std::optional<QString> publishedVersion(const QByteArray& body);

private:
    StoreVersionLookup(QObject* context, Received received, Failed failed);

    QNetworkAccessManager* m_network;
    QPointer<QObject> m_context;
    Received m_received;
    Failed m_failed;
};
