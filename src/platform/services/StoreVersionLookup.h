#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <functional>
#include <optional>

class QObject;
class QUrl;

// The app store's lookup of the published version: one GET through the app's one HTTP client, by
// the transport rules like every transfer of the app. Main thread only.
class StoreVersionLookup {
public:
    using Received = std::function<void(const QByteArray& body)>;
    using Failed = std::function<void(const Error& error)>;

    // Answers the body of a complete 2xx reply on a later turn, while `context` lives; a failure
    // goes to `failed` (when given) and is logged.
    static void fetch(const QUrl& address, QObject* context, Received received,
                      Failed failed = Failed());
    // The published version a lookup's body names: results[0].version when it is a text.
    static std::optional<QString> publishedVersion(const QByteArray& body);
};
