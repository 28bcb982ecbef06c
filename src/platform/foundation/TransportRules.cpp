#include "platform/foundation/TransportRules.h"

#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/SocketReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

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
    // Offered by us rather than by Qt, so that Qt hands the body on as it came and the guard
    // decodes it, counting the decoded bytes against the cap as they come.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    return request;
}

QNetworkReply* TransportRules::post(QObject* owner, const QNetworkRequest& request,
                                    const QByteArray& body) {
    return new SocketReply(request, body, owner);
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
