#pragma once

#include "platform/services/LocationService.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// The map service's weather at a position: one GET of its own, outside the app's request layer
// (no gateway, no uid or appkey, no envelope), to the deployment's [weather] address with the
// position, "output=json" and the access key. The key is a deployment setting and never goes to
// a log; the request goes over https only (plain http towards this machine for the fixture and
// the sandbox). Main thread only.
class WeatherQuery : public QObject {
    Q_OBJECT
public:
    struct Weather {
        QString weather;
        QString temperature;
    };
    // The weather, or nothing on any failure: no address or key, an address that is not https,
    // a failed transfer, a status outside 2xx, a body that is not JSON or lacks either text.
    using Completion = std::function<void(const std::optional<Weather>& weather)>;

    // Starts the query. The completion runs exactly once, on a later turn of the main event loop,
    // unless `context` is gone by then. Answers the query, which deletes itself once it is done.
    static WeatherQuery* fetch(const Coordinate& coordinate, QObject* context,
                               Completion completion);

    // "longitude,latitude" with six decimals each, whatever the user's locale writes.
    static QString locationText(const Coordinate& coordinate);
    // results[0].weather_data[0]: its "weather" and "temperature" texts, both or nothing.
    static std::optional<Weather> parse(const QByteArray& body);
    // The path below the deployment's address.
    static constexpr QLatin1StringView Path{"telematics/v3/weather"};

private:
    WeatherQuery(QObject* context, Completion completion);
    void start(const Coordinate& coordinate);
    void finish(const std::optional<Weather>& weather);

    QPointer<QObject> m_context;
    Completion m_completion;
};
