/*
 * Sends only childId to the relation path; processData hands the reply to listFromData unchanged.
 */
#include "models/handlers/SPWGetChildParentRelationHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetChildParentRelationHandler::setupChildId(const std::optional<QString>& childId) {
    SPWRequestSetup(*this, QStringLiteral("Parent/getRelation"))
        .valid(QStringLiteral("childId"), childId)
        .done(QStringLiteral("childId wrong:%1").arg(SPWRequestSetup::describe(childId)));
}

QVariant SPWGetChildParentRelationHandler::processData(const QJsonValue& response) {
    return listFromData(response);
}
