/*
 * Requests per-kind record counts for one class from message/getLiveRecordsStatisticsOfSchool. The
 * day is picked by a time rounded down to whole seconds, and the reply's list is handed on as it
 * came.
 */
#include "models/handlers/SPWGetClassStatisticsHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

// Unlike the class live-record setup, no type key is sent here.
void SPWGetClassStatisticsHandler::setupGetLiveRecords(const std::optional<QString>& classID,
                                                       const std::optional<QDateTime>& time) {
    SPWRequestSetup(*this, QStringLiteral("message/getLiveRecordsStatisticsOfSchool"))
        .valid(QStringLiteral("classId"), classID)
        .secondsRoundedDown(QStringLiteral("time"), time.value_or(Clock::now()))
        .done(QStringLiteral("classId wrong:%1").arg(SPWRequestSetup::describe(classID)));
}

QVariant SPWGetClassStatisticsHandler::processData(const QJsonValue& response) {
    return listFromData(response);
}
