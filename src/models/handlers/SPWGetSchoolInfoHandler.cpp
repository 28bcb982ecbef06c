/*
 * Requests the director's school by user id with a sort index, logs the raw data, and maps it into
 * one SPWSchoolInfo.
 */
#include "models/handlers/SPWGetSchoolInfoHandler.h"

#include "models/SPWSchoolInfo.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetSchoolInfoHandler::setupGetSchoolInfoWithuid(const std::optional<QString>& uid,
                                                        int sortIndex) {
    // sortIndex goes to value() as given under "sortBy", with no range check.
    SPWRequestSetup(*this, QStringLiteral("school/GetSchoolInfo"))
        .valid(QStringLiteral("uid"), uid)
        .value(QStringLiteral("sortBy"), sortIndex)
        .done(QStringLiteral("uid wrong:%1").arg(SPWRequestSetup::describe(uid)));
}

QVariant SPWGetSchoolInfoHandler::processData(const QJsonValue& response) {
    // The log is written before mapping, so the raw data is recorded even when the mapping fails.
    SPWLogConsole(QStringLiteral("processData=%1").arg(Values::describe(dataOf(response))));
    return modelFromData<SPWSchoolInfo>(response);
}
