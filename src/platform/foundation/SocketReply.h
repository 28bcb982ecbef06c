#pragma once

#include <QNetworkReply>
#include <QPointer>

class QTcpSocket;

// A reply to a request sent over a connection of its own rather than through
// QNetworkAccessManager, which cannot hold a POST to the transport rules: on Qt 6.4 it hands on
// the first part of a POST's reply and then nothing more while it goes on reading the
// connection without bound, and an abort leaves that connection open. Here the socket's read
// buffer is small and the body is handed on only as the reader takes it, so the server can send
// only as fast as the reader reads; abort() closes the connection at once.
//
// One request per connection ("Connection: close"), over TLS for https. The body is handed on
// as it came on the wire, framing removed and any Content-Encoding left to the reader. A
// redirect is announced by redirected() and followed only on redirectAllowed(), as Qt does for
// QNetworkRequest::UserVerifiedRedirectPolicy: a POST answered 301, 302 or 303 goes on as a GET.
class SocketReply : public QNetworkReply {
    Q_OBJECT
public:
    SocketReply(const QNetworkRequest& request, const QByteArray& body, QObject* parent = nullptr);
    ~SocketReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    enum class Stage { Status, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers };

    void send();
    void readSocket();
    // One step of the reply; false when it needs more bytes or the reply ended.
    bool step();
    bool headLine(const QByteArray& line);
    bool headersDone();
    void followRedirect();
    void readLater();
    void succeed();
    void fail(NetworkError code, const QString& text);
    void socketFailed();
    void end();

    QByteArray m_method;
    QByteArray m_body;
    QPointer<QTcpSocket> m_socket;
    Stage m_stage = Stage::Status;
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    qint64 m_headBytes = 0;
    qint64 m_left = -1;   // body or chunk bytes still to come; -1: until the connection closes
    QByteArray m_pending; // body bytes the reader has not taken yet
    qint64 m_sent = 0;    // request body bytes written
    qint64 m_requestBytes = 0;
    int m_redirects = 0;
    QUrl m_redirectTo;
    bool m_peerClosed = false;
    bool m_readQueued = false;
    bool m_ended = false;
};
