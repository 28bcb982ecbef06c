#pragma once

#include <QObject>
#include <optional>

class RouteWatcher;

// Whether the internet and a Wi-Fi network can be reached. start() follows the kernel's routing
// table where there is one (a usable default route: the internet; leaving by a wireless
// interface: Wi-Fi), else the system's network information where Qt has a backend for it;
// without either everything counts as reachable (over an unknown medium, so not Wi-Fi).
// changed() is always emitted on the main thread. Tests override the state with setOverride()
// and never start the system watcher. Every reading is told to the transport too
// (HttpTransport::setOffline), which reads a name that will not resolve without a route out as
// being offline.
//
// Until started the state is an assumption ("reachable"). A launch that starts the watcher late
// says so with awaitFirstReading(): until the first reading isKnown() answers false, and that
// reading is the launch's state, announced by known(), never as a change.
class Reachability : public QObject {
    Q_OBJECT
public:
    static Reachability* shared();

    bool isInternetReachable() const;
    bool isWiFiReachable() const;

    // Begins following the system (idempotent). Answers whether a system backend is in use.
    bool start();
    bool isStarted() const { return m_started; }

    // The state is an assumption until start() takes its first reading (or an override fixes
    // it). Main thread.
    void awaitFirstReading();
    bool isKnown() const { return !m_awaitingFirstReading || m_override.has_value(); }

    // Fixes the state, as if the system had reported it; emits changed() when it differs.
    // Callable from any thread.
    static void setOverride(bool internet, bool wifi);
    // Back to the system's answer (or "reachable" when none).
    static void clearOverride();

Q_SIGNALS:
    void changed();
    // The first reading awaited has been taken (or an override fixed the state).
    void known();

private:
    Reachability();
    struct State {
        bool internet = true;
        bool wifi = false;
        bool operator==(const State&) const = default;
    };
    State current() const;
    // current(), which the transport is told of as well: every reading goes through here.
    State reading() const;
    State systemState() const;
    void apply(std::optional<State> override);
    void systemChanged();
    void takeFirstReading();

    bool m_started = false;
    bool m_awaitingFirstReading = false;
    bool m_hasBackend = false;
    RouteWatcher* m_routes = nullptr;
    std::optional<State> m_override;
    State m_lastReported;
};
