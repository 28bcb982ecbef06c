#pragma once

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A clean world for one test: fresh folders for the library, defaults and keychain, a pinned
// clock and time zone, a new session without an API address, and the gateway pointed at the
// given address. Undo happens in the destructor.
class TestEnvironment {
public:
    explicit TestEnvironment(const QString& gateway = QString());
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    void pointGatewayAt(const QString& gateway);
    // Drops the session and creates a new one from what is stored: a relaunch of the app.
    static void relaunch();

    static QDateTime pinnedNow(); // 2026-12-14 09:30 in Asia/Shanghai

private:
    QTemporaryDir m_dir;
};

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }

private:
    struct State;
    std::shared_ptr<State> m_state;
};
