#include "platform/ui/Reachability.h"

#include "platform/foundation/HttpTransport.h"
#include "platform/ui/RouteWatcher.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QPointer>
#include <QThread>
#include <utility>

Reachability::Reachability() {
    m_lastReported = reading();
}

Reachability* Reachability::shared() {
    static QPointer<Reachability> instance;
    if (!instance) {
        auto* created = new Reachability;
        // Whoever asks first, it lives on the main thread, where changed() is delivered.
        created->moveToThread(QCoreApplication::instance()->thread());
        created->setParent(QCoreApplication::instance());
        instance = created;
    }
    return instance;
}

Reachability::State Reachability::systemState() const {
    State state;
    if (!m_hasBackend)
        return state;
    if (m_routes) {
        state.internet = m_routes->defaultInterface().has_value();
        state.wifi = state.internet && m_routes->isDefaultInterfaceWireless();
        return state;
    }
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return state;
    const auto reachability = info->reachability();
    // "Unknown" is what a backend says before its first answer; do not report an outage then.
    state.internet = reachability == QNetworkInformation::Reachability::Online ||
                     reachability == QNetworkInformation::Reachability::Unknown;
    const bool local = state.internet || reachability == QNetworkInformation::Reachability::Site ||
                       reachability == QNetworkInformation::Reachability::Local;
    // An unknown medium is not Wi-Fi: claiming Wi-Fi would hide an internet outage.
    state.wifi = local && info->transportMedium() == QNetworkInformation::TransportMedium::WiFi;
    return state;
}

Reachability::State Reachability::current() const {
    return m_override ? *m_override : systemState();
}

Reachability::State Reachability::reading() const {
    const State state = current();
    // The transport reads a name that will not resolve without a route out as being offline.
    HttpTransport::setOffline(!state.internet);
    return state;
}

bool Reachability::isInternetReachable() const {
    return current().internet;
}

bool Reachability::isWiFiReachable() const {
    return current().wifi;
}

void Reachability::awaitFirstReading() {
    if (!m_started)
        m_awaitingFirstReading = true;
}

bool Reachability::start() {
    if (m_started)
        return m_hasBackend;
    m_started = true;
    // The routing table answers what the system's network plugins answer (GLib's monitor reads
    // that same table where no network manager runs) without loading them, GLib and D-Bus.
    auto* routes = new RouteWatcher(this);
    if (routes->start()) {
        m_routes = routes;
        m_hasBackend = true;
        connect(routes, &RouteWatcher::changed, this, &Reachability::systemChanged);
        takeFirstReading();
        return true;
    }
    delete routes;
    m_hasBackend =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (QNetworkInformation* info = m_hasBackend ? QNetworkInformation::instance() : nullptr) {
        // The backend may signal from elsewhere; hop to our (main) thread.
        connect(info, &QNetworkInformation::reachabilityChanged, this, &Reachability::systemChanged,
                Qt::QueuedConnection);
        connect(info, &QNetworkInformation::transportMediumChanged, this,
                &Reachability::systemChanged, Qt::QueuedConnection);
    }
    takeFirstReading();
    return m_hasBackend;
}

void Reachability::takeFirstReading() {
    // What was reported before was an assumption, not a state the system left: the first
    // reading is where things stand, not a change.
    m_lastReported = reading();
    if (std::exchange(m_awaitingFirstReading, false) && !m_override)
        Q_EMIT known();
}

void Reachability::systemChanged() {
    const State now = reading();
    if (now == m_lastReported)
        return;
    m_lastReported = now;
    Q_EMIT changed();
}

void Reachability::apply(std::optional<State> override) {
    const bool wasKnown = isKnown();
    m_override = override;
    systemChanged();
    if (!wasKnown && isKnown())
        Q_EMIT known();
}

void Reachability::setOverride(bool internet, bool wifi) {
    Reachability* self = shared();
    const std::optional<State> state = State{internet, wifi};
    if (QThread::currentThread() == self->thread())
        self->apply(state);
    else
        QMetaObject::invokeMethod(
            self, [self, state] { self->apply(state); }, Qt::QueuedConnection);
}

void Reachability::clearOverride() {
    Reachability* self = shared();
    if (QThread::currentThread() == self->thread())
        self->apply(std::nullopt);
    else
        QMetaObject::invokeMethod(
            self, [self] { self->apply(std::nullopt); }, Qt::QueuedConnection);
}
