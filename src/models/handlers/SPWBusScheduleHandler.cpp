/*
 * Sets up the request for one school's bus routes, with the school id as a checked parameter, and
 * hands on the reply's "data" through listFromData().
 */
#include "models/handlers/SPWBusScheduleHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWBusScheduleHandler::setupGetBusSchedule(const std::optional<QString>& schoolID) {
    SPWRequestSetup(*this, QStringLiteral("school/GetSchoolBusSchedule"))
        .valid(QStringLiteral("schoolId"), schoolID)
        .done(QStringLiteral("schoolID wrong:%1").arg(SPWRequestSetup::describe(schoolID)));
}

QVariant SPWBusScheduleHandler::processData(const QJsonValue& response) {
    return listFromData(response);
}
