/*
 * Asks message/getLiveRecordsOfSchool for one class's records of a given kind. The request carries
 * a whole-second time that falls back to Clock::now() when the caller gives none. The reply's data
 * is mapped into SPWLiveRecord models.
 */
#include "models/handlers/SPWGetClassLiveRecordHandler.h"

#include "models/SPWLiveRecord.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

// type goes to value() unchecked; only classID passes through valid() and only it is quoted in the
// text handed to done().
void SPWGetClassLiveRecordHandler::setupGetClsssRecord(const std::optional<QString>& classID,
                                                       const std::optional<QDateTime>& time,
                                                       const QString& type) {
    // The server finds the day from the instant; the phone applies no time zone.
    SPWRequestSetup(*this, QStringLiteral("message/getLiveRecordsOfSchool"))
        .valid(QStringLiteral("classId"), classID)
        .secondsRoundedDown(QStringLiteral("time"), time.value_or(Clock::now()))
        .value(QStringLiteral("type"), type)
        .done(QStringLiteral("classId wrong:%1").arg(SPWRequestSetup::describe(classID)));
}

QVariant SPWGetClassLiveRecordHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWLiveRecord>(response);
}
