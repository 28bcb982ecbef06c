#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>

// The cloud object store's upload client: one client per upload. The data goes as a multipart
// form (token, key, file) to the upload host of the deployment ([storage] uploadHost); the
// stored object is then readable at publicAddress(key). Main thread only.
class ObjectStoreUploader : public QObject {
    Q_OBJECT
public:
    // statusCode: the HTTP status, or -1 when the transfer itself failed (no connection, a
    // time-out, a reply cut short or over the cap, a closed connection before any reply). Only
    // 200 means the object was stored: it comes only with a complete reply that names the key,
    // and a 200 without that is -1. response: the store's JSON answer, or Undefined. The upload
    // goes by the transport rules and is sent at most once.
    using Completion =
        std::function<void(int statusCode, const QString& key, const QJsonValue& response)>;

    // Starts the upload; the completion runs exactly once, on a later turn of the main event loop.
    // The client keeps itself alive until then.
    static void putData(const QByteArray& data, const QString& key, const QString& token,
                        Completion completion);

    static QString uploadHost();
    // The bucket's address followed by "/" and the key; https unless the deployment's bucket
    // address names a scheme.
    static QString publicAddress(const QString& key);

    // What a complete reply of the store to the upload of `key` means: the status and the JSON
    // answer the completion gets (a 200 that does not name the key is -1).
    struct Outcome {
        int statusCode = -1;
        QJsonValue response;
    };
    static Outcome readReply(int status, const QByteArray& body, const QString& key);

private:
    ObjectStoreUploader();
    void start(const QByteArray& data, const QString& key, const QString& token);
    void finish(int statusCode, const QJsonValue& response);

    QString m_key;
    Completion m_completion;
};
