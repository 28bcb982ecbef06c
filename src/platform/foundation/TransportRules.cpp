#include "platform/foundation/TransportRules.h"

#include "platform/foundation/DeploymentSettings.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

// A request body that can be read once. Qt resends a request whose connection closed before a
// reply byte, rewinding its body first; this body refuses the rewind, so Qt gives up with
// ContentReSendError instead of sending a changing request a second time.
class OnceReadBody : public QIODevice {
public:
    OnceReadBody(const QByteArray& data, QObject* parent)
        : QIODevice(parent)
        , m_data(data) {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_data.size(); }
    bool reset() override {
        if (m_started)
            return false;
        return QIODevice::reset();
    }
    bool seek(qint64 pos) override {
        if (m_started && pos < this->pos())
            return false;
        return QIODevice::seek(pos);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 at = pos();
        const qint64 n = qMin(maxSize, qint64(m_data.size()) - at);
        if (n <= 0)
            return 0;
        m_started = true;
        memcpy(data, m_data.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    bool m_started = false;
};

} // namespace

TransportRules TransportRules::fromDeployment() {
    const DeploymentSettings& settings = DeploymentSettings::instance();
    TransportRules rules;
    rules.stallMs = settings.transferTimeoutMilliseconds();
    rules.deadlineMs = settings.transferDeadlineMilliseconds();
    rules.maxReplyBytes = settings.maximumReplyBytes();
    return rules;
}

QNetworkRequest TransportRules::request(const QUrl& url) {
    QNetworkRequest request(url);
    // Every hop is checked against the address rule before it is contacted (TransferGuard).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaximumRedirects);
    return request;
}

QNetworkReply* TransportRules::post(QNetworkAccessManager* manager, const QNetworkRequest& request,
                                    const QByteArray& body) {
    QNetworkRequest sent = request;
    // Qt would otherwise copy the body into a buffer of its own, which it can rewind.
    sent.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    sent.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    auto* device = new OnceReadBody(body, nullptr);
    QNetworkReply* reply = manager->post(sent, device);
    device->setParent(reply);
    return reply;
}

OptionalError TransportRules::transportError(QNetworkReply* reply) {
    const QNetworkReply::NetworkError code = reply->error();
    switch (code) {
    case QNetworkReply::NoError:
        return std::nullopt;
    case QNetworkReply::OperationCanceledError:
        return error(UrlLoading::Cancelled);
    case QNetworkReply::ConnectionRefusedError:
        return error(UrlLoading::CannotConnectToHost);
    case QNetworkReply::HostNotFoundError:
        return error(UrlLoading::CannotFindHost);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:
        return error(UrlLoading::NetworkConnectionLost);
    case QNetworkReply::TimeoutError:
        // Qt's own socket time-out: the same meaning as ours, never a cancellation.
        return error(UrlLoading::TimedOut);
    case QNetworkReply::TooManyRedirectsError:
        return error(UrlLoading::HTTPTooManyRedirects);
    case QNetworkReply::InsecureRedirectError:
        return error(UrlLoading::SecureConnectionRequired);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return error(UrlLoading::NotConnectedToInternet);
    default:
        break;
    }
    // Proxy and connection-level failures, or no HTTP answer at all.
    const bool connectionLevel = code < QNetworkReply::ContentAccessDenied;
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (connectionLevel || !answered)
        return error(UrlLoading::Unknown);
    return std::nullopt;
}

Error TransportRules::error(int urlLoadingCode) {
    return Error(UrlLoading::Domain, urlLoadingCode, message(urlLoadingCode));
}

QString TransportRules::message(int urlLoadingCode) {
    // The texts the phone's URL loading system shows in Chinese.
    switch (urlLoadingCode) {
    case UrlLoading::Cancelled:
        return QStringLiteral("已取消");
    case UrlLoading::BadURL:
        return QStringLiteral("URL 错误。");
    case UrlLoading::TimedOut:
        return QStringLiteral("请求超时。");
    case UrlLoading::CannotFindHost:
        return QStringLiteral("未能找到使用指定主机名的服务器。");
    case UrlLoading::CannotConnectToHost:
        return QStringLiteral("未能连接到服务器。");
    case UrlLoading::NetworkConnectionLost:
        return QStringLiteral("网络连接已中断。");
    case UrlLoading::HTTPTooManyRedirects:
        return QStringLiteral("重定向过多。");
    case UrlLoading::NotConnectedToInternet:
        return QStringLiteral("似乎已断开与互联网的连接。");
    case UrlLoading::BadServerResponse:
        return QStringLiteral("服务器的回复有误。");
    case UrlLoading::CannotDecodeContentData:
        return QStringLiteral("无法解码原始数据。");
    case UrlLoading::SecureConnectionRequired:
        return QStringLiteral("需要安全连接，因此无法载入资源。");
    case UrlLoading::DataLengthExceedsMaximum:
        return QStringLiteral("资源超过了最大大小。");
    default:
        return QStringLiteral("发生了未知错误。");
    }
}
