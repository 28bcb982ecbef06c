#pragma once

#include "platform/foundation/Error.h"

#include <QtGlobal>

namespace UrlLoading {
inline constexpr int HTTPTooManyRedirects = -1007;
inline constexpr int NotConnectedToInternet = -1009;
inline constexpr int SecureConnectionFailed = -1200;
inline constexpr int ServerCertificateUntrusted = -1202;
} // namespace UrlLoading

// What a transfer may take, for every network use of the app alike: the request layer and its
// gateway lookup, pictures, the store's version lookup, the photo upload and the weather query.
// The figures come from the deployment ([server] transferTimeout, transferDeadline,
// maximumReplySize); HttpTransport, the one client every transfer goes through, holds each
// transfer to them.
struct TransportRules {
    // No byte either way for this long (restarted on progress), counted from the transfer's turn
    // for a connection (one waiting for it: HttpTransport::Lane): UrlLoading::TimedOut. 0: none.
    int stallMs = 30000;
    // The whole transfer, redirects included, however steadily bytes trickle, counted while it
    // holds a turn: UrlLoading::TimedOut. 0 disables it.
    int deadlineMs = 60000;
    // A reply body, announced, received or decoded, longer than this:
    // UrlLoading::DataLengthExceedsMaximum, nothing more buffered. 0 disables it.
    qint64 maxReplyBytes = 4 * 1024 * 1024;
    // Redirects are followed only to addresses AddressRule allows, at most this many hops; a
    // refused hop is never contacted (UrlLoading::SecureConnectionRequired).
    static constexpr int MaximumRedirects = 5;
    // A reply's head (its status lines and headers, interim answers included) and its trailers
    // together: past this the reply is no HTTP the app speaks (UrlLoading::BadServerResponse).
    static constexpr qint64 MaximumHeadBytes = 64 * 1024;

    // The deployment's figures, read now.
    static TransportRules fromDeployment();

    // The error of a URL-loading code with the text the phone shows for it; `host` names the
    // server in the texts that name it (an untrusted certificate).
    static Error error(int urlLoadingCode, const QString& host = QString());
    // The text the phone shows for a URL-loading code; a general one for codes without their own.
    static QString message(int urlLoadingCode, const QString& host = QString());
};
