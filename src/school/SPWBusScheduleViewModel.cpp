/*
 * Fetches a school's bus routes through the caller's send function and answers questions about
 * them by route and stop index for the schedule screen. A load stores the reply's route array in
 * m_routes during the model-work step. Success then hands m_routes to the completion, while
 * failure passes the error's text or a fixed retry message. Every accessor checks its indices
 * first, so an index outside the routes or stops yields nullopt, an empty string or zero instead
 * of reaching the array.
 */
#include "school/SPWBusScheduleViewModel.h"

#include "models/handlers/SPWBusScheduleHandler.h"
#include "models/handlers/SPWResult.h"

#include <QJsonObject>

namespace {
// Server texts are shown unchanged; a number is shown as the server wrote it.
QString textOf(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QString();
}
} // namespace

SPWBusScheduleViewModel::SPWBusScheduleViewModel(const OptionalString& schoolID)
    : m_schoolID(schoolID) {
}

void SPWBusScheduleViewModel::loadBusScheduleWithCompletionHandler(const SPWSend& send,
                                                                   Completion completion) {
    auto handler = std::make_shared<SPWBusScheduleHandler>();
    handler->setupGetBusSchedule(m_schoolID);
    // The callbacks hold only a weak reference, so a view model destroyed before the reply is not
    // kept alive and its callbacks do nothing; weak_from_this needs the model to be owned by a
    // shared_ptr.
    std::weak_ptr<SPWBusScheduleViewModel> weakSelf = weak_from_this();
    send(handler,
         {.modelWork =
              [weakSelf](const QVariant& result) {
                  // When resultAs yields nothing, the routes are replaced by an empty array rather
                  // than left as they were.
                  if (const std::shared_ptr<SPWBusScheduleViewModel> self = weakSelf.lock())
                      self->m_routes =
                          resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
              },
          .success =
              [weakSelf, completion](const QVariant&) {
                  const std::shared_ptr<SPWBusScheduleViewModel> self = weakSelf.lock();
                  // The completion receives m_routes as it stands, so the caller gets the same
                  // array the accessors read from.
                  if (self && completion)
                      completion(self->m_routes, std::nullopt);
              },
          .failure =
              [weakSelf, completion](const Error& error) {
                  // An empty error description is replaced by the fixed retry text, so a failure
                  // never reaches the completion with an empty message.
                  const QString message = error.localizedDescription();
                  if (weakSelf.lock() && completion)
                      completion(std::nullopt, message.isEmpty()
                                                   ? QStringLiteral("加载失败，请重新尝试")
                                                   : message);
              },
          .showsProgress = false});
}

OptionalString SPWBusScheduleViewModel::routeNameForRouteIndex(int routeIndex) const {
    // Both bounds are checked, so a negative index or one past the last route cannot reach
    // QJsonArray::at.
    if (routeIndex < 0 || routeIndex >= m_routes.size())
        return std::nullopt;
    return textOf(m_routes.at(routeIndex).toObject().value(QStringLiteral("routeName")));
}

std::optional<QJsonArray> SPWBusScheduleViewModel::stopsForRouteIndex(int routeIndex) const {
    if (routeIndex < 0 || routeIndex >= m_routes.size())
        return std::nullopt;
    // A route without a "stops" key, or with one that is not an array, counts as having no stops.
    const QJsonValue stops = m_routes.at(routeIndex).toObject().value(QStringLiteral("stops"));
    if (!stops.isArray())
        return std::nullopt;
    return stops.toArray();
}

int SPWBusScheduleViewModel::countOfStopsForRouteIndex(int routeIndex) const {
    // An unknown route or a route without stops gives 0 rows.
    return int(stopsForRouteIndex(routeIndex).value_or(QJsonArray()).size());
}

QString SPWBusScheduleViewModel::stopText(int routeIndex, int stopIndex, const QString& key) const {
    const QJsonArray stops = stopsForRouteIndex(routeIndex).value_or(QJsonArray());
    // The stop index is checked against this route's own stops; an out-of-range stop gives an
    // empty text for every key.
    if (stopIndex < 0 || stopIndex >= stops.size())
        return QString();
    return textOf(stops.at(stopIndex).toObject().value(key));
}

QString SPWBusScheduleViewModel::stopNameForRouteIndex(int routeIndex, int stopIndex) const {
    return stopText(routeIndex, stopIndex, QStringLiteral("stopName"));
}

QString SPWBusScheduleViewModel::morningTimeForRouteIndex(int routeIndex, int stopIndex) const {
    return stopText(routeIndex, stopIndex, QStringLiteral("morningTime"));
}

QString SPWBusScheduleViewModel::afternoonTimeForRouteIndex(int routeIndex, int stopIndex) const {
    return stopText(routeIndex, stopIndex, QStringLiteral("afternoonTime"));
}
