/*
 * Builds one weather request from deployment settings and a position, sends it, and parses the
 * reply into two texts. The query object lives on the heap from fetch until finish. Every path
 * ends in exactly one finish, which hands the result to the completion and schedules the object's
 * deletion. Refused requests also finish on a later turn, so the caller always has the returned
 * pointer before the completion runs.
 */
#include "platform/services/WeatherQuery.h"

#include "platform/foundation/AddressRule.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/HttpClient.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransportRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

WeatherQuery::WeatherQuery(QObject* context, Completion completion)
    : m_context(context)
    , m_completion(std::move(completion)) {
}

WeatherQuery* WeatherQuery::fetch(const Coordinate& coordinate, QObject* context,
                                  Completion completion) {
    // The query owns itself: finish calls deleteLater, so the caller must not delete it and must
    // not use the pointer after the completion.
    auto* query = new WeatherQuery(context, std::move(completion));
    query->start(coordinate);
    return query;
}

// For longitude 116.4 and latitude 39.9 this gives "116.400000,39.900000": longitude first.
QString WeatherQuery::locationText(const Coordinate& coordinate) {
    // QString::number writes the C locale: a "%f" through the user's locale would give commas
    // under a German one, and the position would read as four numbers.
    return QString::number(coordinate.longitude, 'f', 6) + QLatin1Char(',') +
           QString::number(coordinate.latitude, 'f', 6);
}

std::optional<WeatherQuery::Weather> WeatherQuery::parse(const QByteArray& body) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    // A value that is not an array, or an empty one, becomes an empty object. So a missing level
    // anywhere ends as non-string values below and as nothing, with no separate check per level.
    const auto first = [](const QJsonValue& list) {
        const QJsonArray array = list.toArray();
        return array.isEmpty() ? QJsonObject() : array.at(0).toObject();
    };
    const QJsonObject place = first(document.object().value(QStringLiteral("results")));
    const QJsonObject today = first(place.value(QStringLiteral("weather_data")));
    const QJsonValue weather = today.value(QStringLiteral("weather"));
    const QJsonValue temperature = today.value(QStringLiteral("temperature"));
    if (!weather.isString() || !temperature.isString())
        return std::nullopt;
    return Weather{weather.toString(), temperature.toString()};
}

void WeatherQuery::start(const Coordinate& coordinate) {
    const DeploymentSettings& settings = DeploymentSettings::instance();
    QString base = settings.value(QStringLiteral("weather/address")).toString();
    const QString key = settings.value(QStringLiteral("weather/accessKey")).toString();
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // The comma stays as it is; the key is percent-encoded like any value.
    const QByteArray query = "location=" + QUrl::toPercentEncoding(locationText(coordinate), ",") +
                             "&output=json&ak=" + HttpClient::percentEncode(key);
    QUrl url(base + Path);
    // StrictMode keeps the query as it was encoded above rather than encoding it again.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    // The URL is built before the check because AddressRule judges the finished address.
    if (!coordinate.isValid() || key.isEmpty() || !AddressRule::allows(url)) {
        // The address is not written out: it holds the key.
        SPWLogError(QStringLiteral("weather query not sent: no usable address, key or position"));
        // The failure is delivered on a later turn, not inside fetch, so the completion never runs
        // before fetch has returned.
        QTimer::singleShot(0, this, [this] { finish(std::nullopt); });
        return;
    }
    HttpTransport::Request request;
    request.url = url;
    request.rules = TransportRules::fromDeployment();
    HttpTransport::shared().start(
        std::move(request), HttpTransport::onMainThread(this, [this](HttpTransport::Result& reply) {
            // Any transfer error or status outside 200..299 ends the query with nothing; only a
            // 2xx body is parsed.
            if (reply.error || reply.status < 200 || reply.status > 299) {
                // The address holds the key: the codes are enough.
                SPWLogError(QStringLiteral("weather query failed: status %1, error %2")
                                .arg(reply.status)
                                .arg(reply.error ? reply.error->code() : 0));
                finish(std::nullopt);
                return;
            }
            finish(parse(reply.body));
        }));
}

void WeatherQuery::finish(const std::optional<Weather>& weather) {
    // Moving out and then clearing the member leaves m_completion certainly empty, since a
    // moved-from std::function has an unspecified state; a second finish then calls nothing.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    // Deletion happens on a later turn, so the object is still alive while the completion runs
    // below.
    deleteLater();
    // The completion is skipped once the context object is destroyed; the QPointer reads as null
    // then.
    if (completion && m_context)
        completion(weather);
}
