/*
 * Uploads data with one heap-allocated client per upload: putData creates it, start sends a
 * multipart form through the shared transport, and every outcome, a missing host included, ends in
 * finish, which runs the completion and schedules the client's deletion. readReply maps a finished
 * reply to the completion's status and value.
 */
#include "platform/services/ObjectStoreUploader.h"

#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TransportRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace {
// One part of a multipart/form-data body.
QByteArray part(const QByteArray& boundary, const QByteArray& disposition, const QByteArray& type,
                const QByteArray& body) {
    // For example, boundary "spwff" and body "a.jpg" give "--spwff", the disposition line, a blank
    // line, then "a.jpg" and CRLF; the Content-Type line appears only when a type is given.
    QByteArray bytes =
        "--" + boundary + "\r\nContent-Disposition: form-data; " + disposition + "\r\n";
    if (!type.isEmpty())
        bytes += "Content-Type: " + type + "\r\n";
    return bytes + "\r\n" + body + "\r\n";
}

// Whether a reply confirms that the object was stored under `key`: a JSON object naming it.
bool confirms(const QJsonValue& response, const QString& key) {
    return response.isObject() && response.toObject().value(QStringLiteral("key")) == key;
}
} // namespace

ObjectStoreUploader::ObjectStoreUploader() = default;

void ObjectStoreUploader::putData(const QByteArray& data, const QString& key, const QString& token,
                                  Completion completion) {
    // No parent owns the client; it lives until finish calls deleteLater.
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
    // A bucket written without a scheme gets https in front, and every trailing slash is cut so
    // exactly one slash separates it from the key.
    if (!bucket.contains(QStringLiteral("://")))
        bucket.prepend(QStringLiteral("https://"));
    while (bucket.endsWith(QLatin1Char('/')))
        bucket.chop(1);
    return bucket + QLatin1Char('/') + key;
}

void ObjectStoreUploader::start(const QByteArray& data, const QString& key, const QString& token) {
    const QUrl url(uploadHost());
    // An empty setting gives an invalid URL, and a host written without a scheme parses with an
    // empty scheme; both end here.
    if (!url.isValid() || url.scheme().isEmpty()) {
        SPWLogError(QStringLiteral("no upload host configured"));
        // Still a later turn, as for every other outcome.
        QTimer::singleShot(0, this, [this] { finish(-1, QJsonValue(QJsonValue::Undefined)); });
        return;
    }
    // The form is written out whole, a body the transport sends at most once.
    QByteArray boundary = "spw" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray form =
        part(boundary, "name=\"token\"", {}, token.toUtf8()) +
        part(boundary, "name=\"key\"", {}, key.toUtf8()) +
        part(boundary, "name=\"file\"; filename=\"" + key.toUtf8() + "\"", "image/jpeg", data) +
        "--" + boundary + "--\r\n";

    HttpTransport::Request request;
    request.method = "POST";
    request.url = url;
    request.headers.append({"Content-Type", "multipart/form-data; boundary=" + boundary});
    request.body = form;
    request.rules = TransportRules::fromDeployment();
    HttpTransport::shared().start(
        std::move(request), HttpTransport::onMainThread(this, [this](HttpTransport::Result& reply) {
            // A transport error gives -1 with no response; otherwise the reply goes through
            // readReply with the key kept at start.
            if (reply.error) {
                SPWLogError(reply.error->description());
                finish(-1, QJsonValue(QJsonValue::Undefined));
                return;
            }
            const Outcome outcome = readReply(reply.status, reply.body, m_key);
            finish(outcome.statusCode, outcome.response);
        }));
}

ObjectStoreUploader::Outcome ObjectStoreUploader::readReply(int status, const QByteArray& body,
                                                            const QString& key) {
    // For example, status 200 with body {"key":"a.jpg"} for key "a.jpg" stays 200, while the
    // plain-text body OK turns it into -1; other statuses pass unchanged.
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    QJsonValue response(QJsonValue::Undefined);
    // A body that is not JSON but has text is passed on as a string; an empty one stays Undefined.
    if (parseError.error == QJsonParseError::NoError)
        response =
            document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    else if (!body.isEmpty())
        response = QString::fromUtf8(body);
    // A 200 counts only with the store's confirmation: a body that does not name the key was
    // not the store's answer to this upload.
    if (status == 200 && !confirms(response, key)) {
        SPWLogError(QStringLiteral("the upload's reply does not confirm its key"));
        return {-1, response};
    }
    return {status, response};
}

void ObjectStoreUploader::finish(int statusCode, const QJsonValue& response) {
    // The completion is moved out and the member cleared first, so a second finish finds nothing
    // to run.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    // deleteLater only deletes once control returns to the event loop, so m_key is still readable
    // when the completion is called below.
    deleteLater();
    if (completion)
        completion(statusCode, m_key, response);
}
