/*
 * Fetches the store's lookup reply and reads the published version out of its body, in two
 * separate steps. fetch turns both transport errors and non-2xx statuses into a call of `failed`
 * after a log line, and hands only the raw body of a good reply to `received`. The caller then
 * passes that body to publishedVersion.
 */
#include "platform/services/StoreVersionLookup.h"

#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransportRules.h"

#include <QJsonArray>
#include <QJsonObject>

std::optional<QString> StoreVersionLookup::publishedVersion(const QByteArray& body) {
    const QJsonValue reply = Json::parse(body);
    // Each step falls back on an empty value: a reply that is no object, or has no "results"
    // array, ends here as an empty array and so as nothing.
    const QJsonArray results = reply.toObject().value(QStringLiteral("results")).toArray();
    if (results.isEmpty())
        return std::nullopt;
    // Only the first result counts; a number or a missing "version" is refused rather than
    // converted.
    const QJsonValue version = results.first().toObject().value(QStringLiteral("version"));
    if (!version.isString())
        return std::nullopt;
    return version.toString();
}

void StoreVersionLookup::fetch(const QUrl& address, QObject* context, Received received,
                               Failed failed) {
    HttpTransport::Request request;
    request.url = address;
    request.rules = TransportRules::fromDeployment();
    HttpTransport::shared().start(
        std::move(request), HttpTransport::onMainThread(context, [received = std::move(received),
                                                                  failed = std::move(failed)](
                                                                     HttpTransport::Result& reply) {
            // A reply that arrived but has a status outside 2xx is reported as a bad server
            // response, so a 304 or a 500 goes to `failed` just like a transfer error.
            OptionalError error = reply.error;
            if (!error && (reply.status < 200 || reply.status > 299))
                error = TransportRules::error(UrlLoading::BadServerResponse);
            if (error) {
                SPWLogError(QStringLiteral("store lookup failed: ") + error->description());
                // Either callback may be empty; a failure is still logged when no `failed` was
                // given.
                if (failed)
                    failed(*error);
                return;
            }
            if (received)
                received(reply.body);
        }));
}
