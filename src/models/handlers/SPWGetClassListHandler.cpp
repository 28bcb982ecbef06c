/*
 * Sends the school id to school/GetClasses through the shared setup chain, with the id quoted in
 * done()'s failure text, and turns the reply's data into SPWClassInfo models via
 * modelListFromData.
 */
#include "models/handlers/SPWGetClassListHandler.h"

#include "models/SPWClassInfo.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetClassListHandler::setupGetClassList(const std::optional<QString>& schoolId) {
    SPWRequestSetup(*this, QStringLiteral("school/GetClasses"))
        .valid(QStringLiteral("schoolId"), schoolId)
        .done(QStringLiteral("schoolID wrong:%1").arg(SPWRequestSetup::describe(schoolId)));
}

QVariant SPWGetClassListHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWClassInfo>(response);
}
