/*
 * Requests a class's timetable from School/getClassSchedule with a user id and a class id, and
 * passes the reply's data array on unmapped through listFromData.
 */
#include "models/handlers/SPWGetClassScheduleHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetClassScheduleHandler::setupGetClassSchedule(const std::optional<QString>& uid,
                                                       const std::optional<QString>& classID) {
    // Both ids run through valid() and both values are quoted in done()'s text, so the message
    // shows either bad one.
    SPWRequestSetup(*this, QStringLiteral("School/getClassSchedule"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("classId"), classID)
        .done(QStringLiteral("param wrong:uid:%1,classID:%2")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(classID)));
}

QVariant SPWGetClassScheduleHandler::processData(const QJsonValue& response) {
    return listFromData(response);
}
