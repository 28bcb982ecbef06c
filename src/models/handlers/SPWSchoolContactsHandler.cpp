/*
 * Fills the school-contacts request for one child and hands on the reply's list.
 */
#include "models/handlers/SPWSchoolContactsHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWSchoolContactsHandler::setupGetSchoolContactsWithChildId(
    const std::optional<QString>& childId) {
    // A missing or empty child id yields the invalid-argument error instead of a request.
    SPWRequestSetup(*this, QStringLiteral("parent/getSchoolAddressList"))
        .valid(QStringLiteral("childId"), childId)
        .done(QStringLiteral("childId wrong:%1").arg(SPWRequestSetup::describe(childId)));
}

QVariant SPWSchoolContactsHandler::processData(const QJsonValue& response) {
    return listFromData(response);
}
