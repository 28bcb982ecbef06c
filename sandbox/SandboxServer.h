#pragma once

#include <QString>
#include <memory>

class FixtureServer;

// A loopback stand-in for the app's server, for running the app by hand: the fixture server's
// gateway, demo accounts that log in with one shared password, canned replies and avatar
// pictures, all read once from a data folder (accounts.json, replies/, pictures/). It keeps no
// state between requests.
//
// A reply file is named <METHOD>_<endpoint path with '/' as '_'>.json; "{{base}}" in it (and in
// accounts.json) becomes the server's own address, so picture links point back at it.
class SandboxServer {
public:
    SandboxServer();
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Reads the data folder and starts answering; false with a reason when the data is unusable.
    bool start(const QString& dataDir, QString* error);

    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>/"

    // The data folder that ships with the sources.
    static QString defaultDataDir();

private:
    std::unique_ptr<FixtureServer> m_server;
};
