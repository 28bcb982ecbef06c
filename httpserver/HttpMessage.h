#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

class QFile;

// One request as the server received it.
struct HttpRequest {
    QByteArray method;
    QByteArray target;            // the request target as sent, query included
    QString path;                 // percent-decoded, without the query
    QMap<QString, QString> query; // fields percent-decoded (%XX only; '+' stays '+')
    QMap<QString, QString> form;  // the same, for an application/x-www-form-urlencoded body
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    // The fields of a multipart/form-data body, by name, and the content type each part gave.
    QMap<QString, QByteArray> parts;
    QMap<QString, QByteArray> partTypes;
};

// One answer, sent whole with its Content-Length and "Connection: close".
struct HttpReply {
    int status = 200;
    QByteArray contentType = "application/json"; // empty: no Content-Type header
    QByteArray body;
    // Or a body on disk, `body` left empty: read from this reply's own open file, `fileBytes`
    // long, a slice at a time as the client takes it.
    std::shared_ptr<QFile> file;
    qint64 fileBytes = 0;
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers, sent as given

    qint64 length() const { return file ? fileBytes : body.size(); }

    static HttpReply json(const QByteArray& body, int status = 200);
    // The gateway's envelope {"stateCode":N,"errorMsg":...,"data":...}; errorMsg and data are
    // left out when absent.
    static HttpReply envelope(int stateCode,
                              const QJsonValue& data = QJsonValue(QJsonValue::Undefined),
                              const std::optional<QString>& errorMsg = std::nullopt);
    // What the map service's weather query answers: results[0].weather_data[0] holds "weather"
    // and "temperature", beside the service's other fields.
    static HttpReply weather(const QString& weather, const QString& temperature);
};
