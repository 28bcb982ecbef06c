/*
 * Fills the switch-child request. On the reply, it writes the same child id into the session's
 * user and then hands on the whole reply.
 */
#include "models/handlers/SPWSwitchChildHandler.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWSwitchChildHandler::setupSwitchCurrentChild(const std::optional<QString>& childID) {
    SPWRequestSetup(*this, QStringLiteral("parent/switchCurrentChild"))
        .valid(QStringLiteral("childId"), childID)
        .done(QStringLiteral("childID wrong:%1").arg(SPWRequestSetup::describe(childID)));
}

QVariant SPWSwitchChildHandler::processData(const QJsonValue& response) {
    // The id is the one the setup checked, never one read from the reply.
    if (std::shared_ptr<SPWUserInfo> user = sessionUserToUpdate()) {
        user->setNowChildID(
            params().value_or(QVariantMap()).value(QStringLiteral("childId")).toString());
        SPWSession::sharedInstance()->updateUserInfo(user);
    }
    return jsonResult(response);
}
