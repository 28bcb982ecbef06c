#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/TransportRules.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <memory>

class QNetworkReply;

// Holds one running reply to the transport rules: the stall time-out and the deadline
// (UrlLoading::TimedOut), the reply cap (UrlLoading::DataLengthExceedsMaximum, nothing more
// buffered) and the redirect rule (UrlLoading::SecureConnectionRequired, the hop never
// contacted). The body moves out of the reply's small read buffer into the guard as it arrives,
// so the cap counts every byte and reading stops at once. A body sent gzip- or deflate-encoded
// (TransportRules::request offers both) is decoded here as it comes, and the cap holds for the
// decoded bytes as well, so a small compressed reply cannot grow past it. The guard belongs to
// the reply and lives on its thread.
class TransferGuard : public QObject {
    Q_OBJECT
public:
    // Watches a reply that was just sent; callers listen to finished() instead of the reply's.
    static TransferGuard* watch(QNetworkReply* reply, const TransportRules& rules);

    // The body received, moved out: complete once finished() came.
    QByteArray takeBody();
    // Once finished() came: why the transfer failed, or nothing. The guard's own reasons come
    // first; an abort nobody explained is a cancellation; a body shorter than the length the
    // server announced is a lost connection, never a success.
    OptionalError failure() const;
    // Ends the transfer for `reason`, which is then its failure; nothing once it has ended.
    void abortFor(const Error& reason);

Q_SIGNALS:
    // The reply has finished, for whatever reason; emitted once.
    void finished();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TransferGuard(QNetworkReply* reply, const TransportRules& rules);
    ~TransferGuard() override;
    void read();
    // Appends `chunk` to the body, decoded as its Content-Encoding says; the failure, if any.
    OptionalError append(const QByteArray& chunk);
    void replyFinished();
    // One timer serves both limits: it is set for whichever comes first and, on firing, set
    // again when progress has moved the stall limit on. Progress itself only notes the time.
    void arm();
    void progressed() { m_lastProgressMs = m_clock.elapsed(); }

    QNetworkReply* m_reply;
    TransportRules m_rules;
    QElapsedTimer m_clock; // started with the transfer
    qint64 m_lastProgressMs = 0;
    QBasicTimer m_timer;
    QByteArray m_body;
    qint64 m_received = 0; // as sent, before any decoding
    struct Inflater;
    std::unique_ptr<Inflater> m_inflater; // for an encoded body, once its first bytes came
    bool m_encodingKnown = false;
    OptionalError m_reason;
    bool m_finished = false;
};
