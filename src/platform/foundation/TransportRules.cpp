/*
 * Builds the transfer limits from the deployment settings and turns URL-loading codes into the
 * errors and texts the app shows. fromDeployment lays three deployment figures over the struct's
 * defaults. error wraps a code and its text in the UrlLoading domain. message picks the text by
 * code and names the host only for an untrusted certificate.
 */
#include "platform/foundation/TransportRules.h"

#include "platform/foundation/DeploymentSettings.h"

// Each call reads the settings again. Only the three limits come from the deployment;
// MaximumRedirects and MaximumHeadBytes stay constants.
TransportRules TransportRules::fromDeployment() {
    const DeploymentSettings& settings = DeploymentSettings::instance();
    TransportRules rules;
    rules.stallMs = settings.transferTimeoutMilliseconds();
    rules.deadlineMs = settings.transferDeadlineMilliseconds();
    rules.maxReplyBytes = settings.maximumReplyBytes();
    return rules;
}

// The text comes from message() for the same code, so an Error's domain, code and text always
// agree.
Error TransportRules::error(int urlLoadingCode, const QString& host) {
    return Error(UrlLoading::Domain, urlLoadingCode, message(urlLoadingCode, host));
}

QString TransportRules::message(int urlLoadingCode, const QString& host) {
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
    case UrlLoading::SecureConnectionFailed:
        return QStringLiteral("发生了 SSL 错误，无法建立与该服务器的安全连接。");
    // An empty host gets the shorter text, so the longer one never shows an empty pair of quotes;
    // otherwise %1 takes the host.
    case UrlLoading::ServerCertificateUntrusted:
        // The phone names the server whose certificate it refused.
        if (host.isEmpty())
            return QStringLiteral("此服务器的证书无效。");
        return QStringLiteral("此服务器的证书无效。您可能正在连接到一个伪装成“%1”的服务器，"
                              "这会威胁到您的机密信息的安全。")
            .arg(host);
    // Any code not listed here, positive ones included, gets the general text rather than an empty
    // string.
    default:
        return QStringLiteral("发生了未知错误。");
    }
}
