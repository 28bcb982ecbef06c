#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class QString;

// A position on the earth in degrees.
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    // Finite and within the earth's ranges.
    bool isValid() const;
    // "longitude,latitude", as deployment settings write a fixed position; nothing for any other
    // text or a position off the earth.
    static std::optional<Coordinate> fromText(const QString& text);
};

// Where positions come from: the platform's location service on a phone; on the desktop the
// deployment's fixed position ([location] fixed), or nothing at all. Tests put in their own.
// Main thread only.
class LocationSource {
public:
    using Report = std::function<void(const Coordinate&)>;

    virtual ~LocationSource() = default;
    // Starts looking. `report` may be called any number of times, never inside start(), and not
    // after stop(). Without permission or without a fix it is never called: there is no failure.
    virtual void start(Report report) = 0;
    virtual void stop() = 0;

    // A new source of the kind set, or the desktop's fixed position.
    static std::unique_ptr<LocationSource> make();
    // nullptr goes back to the desktop's fixed position.
    static void setFactory(std::function<std::unique_ptr<LocationSource>()> factory);
};

// The user's location, once: started by a screen that wants one position, it hands the first fix
// to its handler and stops. A service that is stopped or destroyed hands on nothing more.
// Main thread only.
class LocationService : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Coordinate&)>;

    explicit LocationService(QObject* parent = nullptr);
    ~LocationService() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void startUserLocationService();
    void stopUserLocationService();
    bool isRunning() const { return m_running; }

private:
    void located(const Coordinate& coordinate);

    std::unique_ptr<LocationSource> m_source;
    Handler m_handler;
    bool m_running = false;
};
