/*
 * Asks comment/getLeaveInfo for one leave request, with its id under the key "id". The reply's
 * data is mapped into a single SPWLeaveInfo through modelFromData.
 */
#include "models/handlers/SPWGetLeaveInfoHandler.h"

#include "models/SPWLeaveInfo.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetLeaveInfoHandler::setupGetLeaveInfo(const std::optional<QString>& leaveID) {
    SPWRequestSetup(*this, QStringLiteral("comment/getLeaveInfo"))
        .valid(QStringLiteral("id"), leaveID)
        .done(QStringLiteral("leaveID wrong:%1").arg(SPWRequestSetup::describe(leaveID)));
}

QVariant SPWGetLeaveInfoHandler::processData(const QJsonValue& response) {
    return modelFromData<SPWLeaveInfo>(response);
}
