/*
 * Builds the add-child and update-child requests from the handler's properties, both through
 * addChildFields, and reads the reply. The update adds childId before the shared fields.
 * processData uses that key in the sent params to tell an update reply from a creation reply, so
 * the two setups must not be mixed on one handler before its reply.
 */
#include "models/handlers/SPWCreateChildHandler.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWCreateChildHandler::setupCreateChild() {
    SPWRequestSetup setup(*this, QStringLiteral("child/createChildInfo"));
    addChildFields(setup);
    setup.done(QString());
}

void SPWCreateChildHandler::setupUpdateChild(const std::optional<QString>& childID) {
    SPWRequestSetup setup(*this, QStringLiteral("user/updateChildInfo"));
    setup.valid(QStringLiteral("childId"), childID);
    addChildFields(setup);
    setup.done(QStringLiteral("param wrong:child:%1").arg(SPWRequestSetup::describe(childID)));
}

void SPWCreateChildHandler::addChildFields(SPWRequestSetup& setup) const {
    setup.optional(QStringLiteral("headIcon"), m_headIcon)
        .optional(QStringLiteral("childName"), m_childName)
        .optional(QStringLiteral("aliasName"), m_aliasName)
        .optional(QStringLiteral("gender"), m_gender)
        .optional(QStringLiteral("foodProhibited"), m_foodProhibited)
        .optional(QStringLiteral("relationId"), m_relationId);
    // A birthday that is set but invalid is left out, not sent.
    if (m_birthday && m_birthday->isValid())
        setup.seconds(QStringLiteral("birthday"), m_birthday);
}

QVariant SPWCreateChildHandler::processData(const QJsonValue& response) {
    // Only setupUpdateChild puts childId into params, so its presence marks an update; missing
    // params count as an empty map, which means creation.
    if (params().value_or(QVariantMap()).contains(QStringLiteral("childId")))
        return SPWBaseHandler::processData(response);
    // "(null)" must never become the current child.
    const std::optional<QString> childID = idFromData(response, QStringLiteral("childId"));
    if (!childID)
        return invalidData(response);
    // Without a session user the id is still handed on; nothing is stored.
    if (std::shared_ptr<SPWUserInfo> user = sessionUserToUpdate();
        user && user->nowChildID() == QLatin1String("0")) {
        user->setNowChildID(childID);
        SPWSession::sharedInstance()->updateUserInfo(user);
    }
    // The id goes out as a JSON string inside a QVariant, not through jsonResult.
    return QVariant::fromValue(QJsonValue(*childID));
}
