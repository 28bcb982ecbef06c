#include "platform/foundation/TransferGuard.h"

#include "platform/foundation/AddressRule.h"

#include <QNetworkReply>
#include <QTimer>

namespace {
// Qt's own buffer for a reply: the body moves into the guard as it arrives, so this only keeps
// Qt from reading far ahead of the cap.
constexpr qint64 ReadBufferBytes = 64 * 1024;
} // namespace

TransferGuard* TransferGuard::watch(QNetworkReply* reply, const TransportRules& rules) {
    return new TransferGuard(reply, rules);
}

TransferGuard::TransferGuard(QNetworkReply* reply, const TransportRules& rules)
    : QObject(reply)
    , m_reply(reply)
    , m_rules(rules) {
    const auto timedOut = [this] { abortFor(TransportRules::error(UrlLoading::TimedOut)); };
    if (rules.stallMs > 0) {
        // Restarted on progress in either direction; the deadline below is not.
        m_stall = new QTimer(this);
        m_stall->setSingleShot(true);
        m_stall->setInterval(rules.stallMs);
        connect(m_stall, &QTimer::timeout, this, timedOut);
        const auto restart = [this] {
            if (m_stall->isActive())
                m_stall->start();
        };
        connect(reply, &QNetworkReply::downloadProgress, this, restart);
        connect(reply, &QNetworkReply::uploadProgress, this, restart);
        connect(reply, &QNetworkReply::metaDataChanged, this, restart);
        m_stall->start();
    }
    if (rules.deadlineMs > 0) {
        // A body dripped a byte at a time never stalls; this ends it all the same.
        auto* deadline = new QTimer(this);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, timedOut);
        deadline->start(rules.deadlineMs);
    }
    reply->setReadBufferSize(ReadBufferBytes);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (m_rules.maxReplyBytes > 0 && announced.isValid() &&
            announced.toLongLong() > m_rules.maxReplyBytes)
            abortFor(TransportRules::error(UrlLoading::DataLengthExceedsMaximum));
    });
    connect(reply, &QNetworkReply::readyRead, this, &TransferGuard::read);
    connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& to) {
        if (AddressRule::allows(to))
            Q_EMIT m_reply->redirectAllowed();
        else
            abortFor(TransportRules::error(UrlLoading::SecureConnectionRequired));
    });
    connect(reply, &QNetworkReply::finished, this, &TransferGuard::replyFinished);
}

void TransferGuard::read() {
    if (m_finished || m_reason)
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_rules.maxReplyBytes > 0 && m_received > m_rules.maxReplyBytes) {
        m_body.clear();
        abortFor(TransportRules::error(UrlLoading::DataLengthExceedsMaximum));
        return;
    }
    m_body += chunk;
}

void TransferGuard::replyFinished() {
    if (m_finished)
        return;
    if (!m_reason && m_reply->error() == QNetworkReply::NoError)
        read(); // what came with the end
    m_finished = true;
    if (m_stall)
        m_stall->stop();
    Q_EMIT finished();
}

QByteArray TransferGuard::takeBody() {
    return std::exchange(m_body, {});
}

OptionalError TransferGuard::failure() const {
    if (m_reason)
        return m_reason;
    if (OptionalError error = TransportRules::transportError(m_reply))
        return error;
    // Qt may end a reply cut short by the server without an error; its announced length tells.
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && m_reply->rawHeader("Content-Encoding").isEmpty() &&
        m_received < announced.toLongLong())
        return TransportRules::error(UrlLoading::NetworkConnectionLost);
    return std::nullopt;
}

void TransferGuard::abortFor(const Error& reason) {
    if (m_finished || m_reason)
        return;
    m_reason = reason;
    m_reply->abort();
}
