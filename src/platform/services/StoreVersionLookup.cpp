#include "platform/services/StoreVersionLookup.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransferGuard.h"
#include "platform/foundation/TransportRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

StoreVersionLookup::StoreVersionLookup(QObject* context, Received received, Failed failed)
    : m_network(new QNetworkAccessManager(this))
    , m_context(context)
    , m_received(std::move(received))
    , m_failed(std::move(failed)) {
}

std::optional<QString> StoreVersionLookup::publishedVersion(const QByteArray& body) {
    const QJsonValue reply = Json::parse(body);
    const QJsonArray results = reply.toObject().value(QStringLiteral("results")).toArray();
    if (results.isEmpty())
        return std::nullopt;
    const QJsonValue version = results.first().toObject().value(QStringLiteral("version"));
    if (!version.isString())
        return std::nullopt;
    return version.toString();
}

void StoreVersionLookup::fetch(const QUrl& address, QObject* context, Received received,
                               Failed failed) {
    auto* lookup = new StoreVersionLookup(context, std::move(received), std::move(failed));
    QNetworkReply* reply = lookup->m_network->get(TransportRules::request(address));
    TransferGuard* guard = TransferGuard::watch(reply, TransportRules::fromDeployment());
    connect(guard, &TransferGuard::finished, lookup, [lookup, reply, guard] {
        lookup->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        OptionalError error = guard->failure();
        if (!error && (status < 200 || status > 299))
            error = TransportRules::error(UrlLoading::BadServerResponse);
        if (!lookup->m_context)
            return;
        if (error) {
            SPWLogError(QStringLiteral("store lookup failed: ") + error->description());
            if (lookup->m_failed)
                lookup->m_failed(*error);
            return;
        }
        if (lookup->m_received)
            lookup->m_received(guard->takeBody());
    });
}
