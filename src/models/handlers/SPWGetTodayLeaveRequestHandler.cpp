/*
 * Requests the leave records a class submitted today from class/getTodaySubmitLeaveRecords and
 * maps them into SPWLeaveInfo models.
 */
#include "models/handlers/SPWGetTodayLeaveRequestHandler.h"

#include "models/SPWLeaveInfo.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetTodayLeaveRequestHandler::setupGetTodayLeavesRequest(
    const std::optional<QString>& classID) {
    // The path here starts with class/; SPWLeaveRecordHandler's today setup uses
    // school/getTodaySubmitLeaveRecords instead.
    SPWRequestSetup(*this, QStringLiteral("class/getTodaySubmitLeaveRecords"))
        .valid(QStringLiteral("classId"), classID)
        .done(QStringLiteral("classID wrong:%1").arg(SPWRequestSetup::describe(classID)));
}

QVariant SPWGetTodayLeaveRequestHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWLeaveInfo>(response);
}
