/*
 * Provides a one-shot user location. LocationService gets a LocationSource from a replaceable
 * factory and starts it with a report callback. On the first valid coordinate it stops the source
 * and passes the coordinate to its handler. Without a factory, the source reads a
 * "longitude,latitude" text from the deployment's location/fixed and reports it once in a later
 * event-loop turn; when the text is missing or invalid it never reports.
 */
#include "platform/services/LocationService.h"

#include "platform/foundation/DeploymentSettings.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <cmath>

namespace {
// The desktop has no location hardware: a deployment may name a fixed position to stand for the
// user's, otherwise nobody is ever located.
class FixedLocationSource : public LocationSource {
public:
    // The setting is read at each start, so a changed deployment value applies to the next start.
    void start(Report report) override {
        const std::optional<Coordinate> fixed = Coordinate::fromText(
            DeploymentSettings::instance().value(QStringLiteral("location/fixed")).toString());
        if (!fixed)
            return;
        m_report = std::move(report);
        // m_context receives the call, so a report still pending when the source is destroyed is
        // dropped.
        QTimer::singleShot(0, &m_context, [this, coordinate = *fixed] {
            // The report may stop this source, which drops m_report: call a copy.
            if (const Report report = m_report)
                report(coordinate);
        });
    }
    void stop() override { m_report = nullptr; }

private:
    Report m_report;
    QObject m_context;
};

// The factory stays empty until setFactory is called; setting an empty function brings back the
// fixed source.
std::function<std::unique_ptr<LocationSource>()>& factory() {
    static std::function<std::unique_ptr<LocationSource>()> made;
    return made;
}
} // namespace

// NaN and infinities fail isfinite, so only finite values within ±90 latitude and ±180 longitude
// pass.
bool Coordinate::isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

// Longitude comes first: "116.4, 39.9" gives longitude 116.4 and latitude 39.9. A single number,
// three parts or "200,10" gives nullopt.
std::optional<Coordinate> Coordinate::fromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool longitudeOk = false;
    bool latitudeOk = false;
    Coordinate coordinate;
    // QString::toDouble reads the C locale whatever the user's locale is.
    coordinate.longitude = parts.at(0).trimmed().toDouble(&longitudeOk);
    coordinate.latitude = parts.at(1).trimmed().toDouble(&latitudeOk);
    if (!longitudeOk || !latitudeOk || !coordinate.isValid())
        return std::nullopt;
    return coordinate;
}

std::unique_ptr<LocationSource> LocationSource::make() {
    // A factory may return null; startUserLocationService then stays stopped.
    if (factory())
        return factory()();
    return std::make_unique<FixedLocationSource>();
}

void LocationSource::setFactory(std::function<std::unique_ptr<LocationSource>()> made) {
    factory() = std::move(made);
}

LocationService::LocationService(QObject* parent)
    : QObject(parent) {
}

LocationService::~LocationService() {
    stopUserLocationService();
}

void LocationService::startUserLocationService() {
    // A second start while running does nothing.
    if (m_running)
        return;
    m_source = LocationSource::make();
    if (!m_source)
        return;
    // Running is set before start, so a report made inside start() itself is still accepted by
    // located().
    m_running = true;
    QPointer<LocationService> self(this);
    // A report after the service is destroyed is dropped by the QPointer check.
    m_source->start([self](const Coordinate& coordinate) {
        if (self)
            self->located(coordinate);
    });
}

// The source is kept after stopping; the next start replaces it.
void LocationService::stopUserLocationService() {
    if (!m_running)
        return;
    m_running = false;
    m_source->stop();
}

// Reports after a stop, and invalid coordinates, are ignored. The service stops before calling the
// handler, so the handler may start it again.
void LocationService::located(const Coordinate& coordinate) {
    if (!m_running || !coordinate.isValid())
        return;
    // One position is all a caller asked for.
    stopUserLocationService();
    if (m_handler)
        m_handler(coordinate);
}
