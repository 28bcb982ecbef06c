#include "platform/foundation/TransferGuard.h"

#include "platform/foundation/AddressRule.h"

#include <QNetworkReply>
#include <QTimerEvent>
#include <limits>
#include <zlib.h>

namespace {
// Qt's own buffer for a reply: the body moves into the guard as it arrives, so this only keeps
// Qt from reading far ahead of the cap.
constexpr qint64 ReadBufferBytes = 64 * 1024;
// Decoded output is checked against the cap after each step of this size, so a body that
// inflates a thousandfold never holds more than the cap and one step.
constexpr qsizetype InflateStepBytes = 64 * 1024;
} // namespace

struct TransferGuard::Inflater {
    Inflater() { inflateInit2(&stream, MAX_WBITS + 32); } // gzip or zlib, told by its header
    ~Inflater() { inflateEnd(&stream); }
    z_stream stream{};
    bool ended = false;
};

TransferGuard* TransferGuard::watch(QNetworkReply* reply, const TransportRules& rules) {
    return new TransferGuard(reply, rules);
}

TransferGuard::TransferGuard(QNetworkReply* reply, const TransportRules& rules)
    : QObject(reply)
    , m_reply(reply)
    , m_rules(rules) {
    m_clock.start();
    arm();
    reply->setReadBufferSize(ReadBufferBytes);
    // Progress in either direction restarts the stall limit; the deadline is never restarted.
    connect(reply, &QNetworkReply::uploadProgress, this, &TransferGuard::progressed);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        progressed();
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

void TransferGuard::arm() {
    qint64 due = std::numeric_limits<qint64>::max();
    if (m_rules.stallMs > 0)
        due = m_lastProgressMs + m_rules.stallMs;
    if (m_rules.deadlineMs > 0)
        due = qMin(due, qint64(m_rules.deadlineMs));
    if (due == std::numeric_limits<qint64>::max())
        return;
    const qint64 wait = qMax<qint64>(0, due - m_clock.elapsed());
    m_timer.start(int(qMin<qint64>(wait, std::numeric_limits<int>::max())), Qt::CoarseTimer, this);
}

void TransferGuard::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    if (m_finished || m_reason)
        return;
    const qint64 now = m_clock.elapsed();
    const bool stalled = m_rules.stallMs > 0 && now - m_lastProgressMs >= m_rules.stallMs;
    const bool late = m_rules.deadlineMs > 0 && now >= m_rules.deadlineMs;
    if (stalled || late)
        abortFor(TransportRules::error(UrlLoading::TimedOut));
    else
        arm(); // progress came meanwhile, or the timer fired a little early
}

TransferGuard::~TransferGuard() = default;

void TransferGuard::read() {
    if (m_finished || m_reason)
        return;
    progressed();
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    OptionalError failure;
    if (m_rules.maxReplyBytes > 0 && m_received > m_rules.maxReplyBytes)
        failure = TransportRules::error(UrlLoading::DataLengthExceedsMaximum);
    else
        failure = append(chunk);
    if (failure) {
        m_body.clear();
        abortFor(*failure);
    }
}

OptionalError TransferGuard::append(const QByteArray& chunk) {
    if (!m_encodingKnown && !chunk.isEmpty()) {
        m_encodingKnown = true;
        const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        if (encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate")
            m_inflater = std::make_unique<Inflater>();
    }
    if (!m_inflater) {
        m_body += chunk;
        return std::nullopt;
    }
    z_stream& z = m_inflater->stream;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.constData()));
    z.avail_in = uInt(chunk.size());
    while (z.avail_in > 0 && !m_inflater->ended) {
        const qsizetype at = m_body.size();
        m_body.resize(at + InflateStepBytes);
        z.next_out = reinterpret_cast<Bytef*>(m_body.data() + at);
        z.avail_out = uInt(InflateStepBytes);
        const int result = inflate(&z, Z_NO_FLUSH);
        m_body.resize(at + InflateStepBytes - qsizetype(z.avail_out));
        if (result == Z_STREAM_END)
            m_inflater->ended = true;
        else if (result != Z_OK)
            return TransportRules::error(UrlLoading::CannotDecodeContentData);
        if (m_rules.maxReplyBytes > 0 && m_body.size() > m_rules.maxReplyBytes)
            return TransportRules::error(UrlLoading::DataLengthExceedsMaximum);
    }
    return std::nullopt;
}

void TransferGuard::replyFinished() {
    if (m_finished)
        return;
    if (!m_reason && m_reply->error() == QNetworkReply::NoError)
        read(); // what came with the end
    m_finished = true;
    m_timer.stop();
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
    if (announced.isValid() && m_received < announced.toLongLong())
        return TransportRules::error(UrlLoading::NetworkConnectionLost);
    // An encoded body that stops before its end is no complete reply either.
    if (m_inflater && !m_inflater->ended)
        return TransportRules::error(UrlLoading::CannotDecodeContentData);
    return std::nullopt;
}

void TransferGuard::abortFor(const Error& reason) {
    if (m_finished || m_reason)
        return;
    m_reason = reason;
    m_reply->abort();
}
