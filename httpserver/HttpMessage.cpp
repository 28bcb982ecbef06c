/*
 * Builds the server's replies. json sets the status and body and keeps HttpReply's default
 * application/json content type. envelope and weather build a compact JSON document and pass it to
 * json with its default status, so both always answer 200.
 */
#include "HttpMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

HttpReply HttpReply::json(const QByteArray& body, int status) {
    HttpReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

HttpReply HttpReply::envelope(int stateCode, const QJsonValue& data,
                              const std::optional<QString>& errorMsg) {
    QJsonObject object{{QStringLiteral("stateCode"), stateCode}};
    if (errorMsg)
        object.insert(QStringLiteral("errorMsg"), *errorMsg);
    // An Undefined data leaves the key out, but a null value is still written as "data":null;
    // errorMsg is written whenever the optional holds a value, even an empty one.
    if (!data.isUndefined())
        object.insert(QStringLiteral("data"), data);
    return json(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

HttpReply HttpReply::weather(const QString& weather, const QString& temperature) {
    // Only weather and temperature vary; the date, wind, city and pm25 are fixed text.
    const QJsonObject today{{QStringLiteral("date"), QStringLiteral("周一 12月14日 (实时：8℃)")},
                            {QStringLiteral("dayPictureUrl"), QString()},
                            {QStringLiteral("weather"), weather},
                            {QStringLiteral("wind"), QStringLiteral("北风3-4级")},
                            {QStringLiteral("temperature"), temperature}};
    const QJsonObject place{{QStringLiteral("currentCity"), QStringLiteral("北京")},
                            {QStringLiteral("pm25"), QStringLiteral("56")},
                            {QStringLiteral("weather_data"), QJsonArray{today}}};
    return json(QJsonDocument(QJsonObject{{QStringLiteral("error"), 0},
                                          {QStringLiteral("status"), QStringLiteral("success")},
                                          {QStringLiteral("results"), QJsonArray{place}}})
                    .toJson(QJsonDocument::Compact));
}
