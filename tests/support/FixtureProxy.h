#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class FixtureProxyCore;
class QThread;

// A loopback HTTP proxy on a thread of its own, for the proxy variables: a CONNECT opens a
// tunnel (https_proxy), a request in absolute form is passed on (http_proxy). It reaches
// loopback addresses only. Every member is thread-safe and meant for the test's main thread.
class FixtureProxy {
public:
    FixtureProxy();
    ~FixtureProxy();
    FixtureProxy(const FixtureProxy&) = delete;
    FixtureProxy& operator=(const FixtureProxy&) = delete;

    QString address() const; // "http://127.0.0.1:<port>"
    // The request line of each request the proxy received, in order: "CONNECT 127.0.0.1:<port>",
    // "GET http://127.0.0.1:<port>/path".
    QList<QByteArray> requests() const;

private:
    QThread* m_thread = nullptr;
    std::unique_ptr<FixtureProxyCore> m_core;
    quint16 m_port = 0;
};
