#include "platform/services/ObjectStoreUploader.h"

#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Log.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {
QHttpPart textPart(const QByteArray& name, const QByteArray& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"") + name + "\"");
    part.setBody(value);
    return part;
}
} // namespace

ObjectStoreUploader::ObjectStoreUploader()
    : m_network(new QNetworkAccessManager(this)) {
}

void ObjectStoreUploader::putData(const QByteArray& data, const QString& key, const QString& token,
                                  Completion completion) {
    auto* uploader = new ObjectStoreUploader();
    uploader->m_key = key;
    uploader->m_completion = std::move(completion);
    uploader->start(data, key, token);
}

QString ObjectStoreUploader::uploadHost() {
    return DeploymentSettings::instance().value(QStringLiteral("storage/uploadHost")).toString();
}

QString ObjectStoreUploader::publicAddress(const QString& key) {
    QString bucket =
        DeploymentSettings::instance().value(QStringLiteral("storage/publicBucket")).toString();
    if (!bucket.contains(QStringLiteral("://")))
        bucket.prepend(QStringLiteral("https://"));
    while (bucket.endsWith(QLatin1Char('/')))
        bucket.chop(1);
    return bucket + QLatin1Char('/') + key;
}

void ObjectStoreUploader::start(const QByteArray& data, const QString& key, const QString& token) {
    const QUrl url(uploadHost());
    if (!url.isValid() || url.scheme().isEmpty()) {
        SPWLogError(QStringLiteral("no upload host configured"));
        // Still a later turn, as for every other outcome.
        QTimer::singleShot(0, this, [this] { finish(-1, QJsonValue(QJsonValue::Undefined)); });
        return;
    }
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(textPart("token", token.toUtf8()));
    form->append(textPart("key", key.toUtf8()));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"file\"; filename=\"") + key.toUtf8() + "\"");
    file.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("image/jpeg"));
    file.setBody(data);
    form->append(file);

    QNetworkRequest request(url);
    request.setTransferTimeout(DeploymentSettings::instance().transferTimeoutMilliseconds());
    QNetworkReply* reply = m_network->post(request, form);
    form->setParent(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QByteArray body = reply->readAll();
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        QJsonValue response(QJsonValue::Undefined);
        if (parseError.error == QJsonParseError::NoError)
            response =
                document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        else if (!body.isEmpty())
            response = QString::fromUtf8(body);
        if (!status.isValid())
            SPWLogError(reply->errorString());
        finish(status.isValid() ? status.toInt() : -1, response);
    });
}

void ObjectStoreUploader::finish(int statusCode, const QJsonValue& response) {
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    deleteLater();
    if (completion)
        completion(statusCode, m_key, response);
}
