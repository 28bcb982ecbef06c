#pragma once

#include "platform/foundation/Error.h"

#include <QtGlobal>

class QByteArray;
class QObject;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

namespace UrlLoading {
inline constexpr int HTTPTooManyRedirects = -1007;
inline constexpr int NotConnectedToInternet = -1009;
} // namespace UrlLoading

// What a transfer may take, for every network use of the app alike: the request layer and its
// gateway lookup, pictures, the store's version lookup, the photo upload and the weather query.
// The figures come from the deployment ([server] transferTimeout, transferDeadline,
// maximumReplySize); TransferGuard enforces them on a running reply.
struct TransportRules {
    // No byte in either direction for this long (restarted on progress): UrlLoading::TimedOut.
    // 0 disables it.
    int stallMs = 30000;
    // The whole transfer, however steadily bytes trickle: UrlLoading::TimedOut. 0 disables it.
    int deadlineMs = 60000;
    // A reply body, announced or received, longer than this:
    // UrlLoading::DataLengthExceedsMaximum, nothing more buffered. 0 disables it.
    qint64 maxReplyBytes = 4 * 1024 * 1024;
    // Redirects are followed only to addresses AddressRule allows, at most this many hops; a
    // refused hop is never contacted (UrlLoading::SecureConnectionRequired).
    static constexpr int MaximumRedirects = 5;

    // The deployment's figures, read now.
    static TransportRules fromDeployment();

    // A request that follows redirects only as the rules allow.
    static QNetworkRequest request(const QUrl& url);
    // Sends a POST over a connection of its own (SocketReply), owned by `owner`: its reply is
    // held to the rules like any other, and it goes out at most once: when the server closes
    // the connection before a reply byte, the transfer ends with UrlLoading::NetworkConnectionLost
    // and the user decides whether to send again.
    static QNetworkReply* post(QObject* owner, const QNetworkRequest& request,
                               const QByteArray& body);

    // The transport failure of a finished reply, in the phone's words, if any. HTTP-level
    // answers (a 404, say) are not transport failures: the status decides those. An abort that
    // nobody explained reads as a cancellation.
    static OptionalError transportError(QNetworkReply* reply);
    // The error of a URL-loading code with the text the phone shows for it.
    static Error error(int urlLoadingCode);
    // The text the phone shows for a URL-loading code; a general one for codes without their own.
    static QString message(int urlLoadingCode);
};
