#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonArray>
#include <functional>
#include <memory>

// The bus routes of one school as the schedule screen reads them: each route's name and its
// stops in riding order, every accessor safe against an index outside the routes or stops.
class SPWBusScheduleViewModel : public std::enable_shared_from_this<SPWBusScheduleViewModel> {
public:
    // (routes, nothing) on success, (nothing, message) on failure.
    using Completion =
        std::function<void(const std::optional<QJsonArray>& routes, const OptionalString& message)>;

    explicit SPWBusScheduleViewModel(const OptionalString& schoolID = std::nullopt);

    OptionalString schoolID() const { return m_schoolID; }
    void setSchoolID(const OptionalString& schoolID) { m_schoolID = schoolID; }
    QJsonArray routes() const { return m_routes; }
    void setRoutes(const QJsonArray& routes) { m_routes = routes; }

    // Asks the server for the school's routes; a reply keeps them here even when nobody waits
    // for it any more. The completion runs on the main thread.
    void loadBusScheduleWithCompletionHandler(const SPWSend& send, Completion completion);

    int countOfRoutes() const { return int(m_routes.size()); }
    OptionalString routeNameForRouteIndex(int routeIndex) const;
    std::optional<QJsonArray> stopsForRouteIndex(int routeIndex) const;
    int countOfStopsForRouteIndex(int routeIndex) const;
    QString stopNameForRouteIndex(int routeIndex, int stopIndex) const;
    QString morningTimeForRouteIndex(int routeIndex, int stopIndex) const;
    QString afternoonTimeForRouteIndex(int routeIndex, int stopIndex) const;

private:
    QString stopText(int routeIndex, int stopIndex, const QString& key) const;

    OptionalString m_schoolID;
    QJsonArray m_routes;
};
