/*
 * Asks the server for the session user's info and writes the reply into SPWSession unless the
 * logged-in uid changed meanwhile. setupUpdateUserInfo must run first, since it records the uid
 * that processData compares against.
 */
#include "models/handlers/SPWUpdateUserInfoHandler.h"

#include "common/SPWNotifications.h"
#include "models/SPWSession.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QJsonObject>

void SPWUpdateUserInfoHandler::setupUpdateUserInfo() {
    m_requestedUid = SPWSession::sharedInstance()->uid();
    setPath(QStringLiteral("user/getUserInfo"));
    QVariantMap params;
    if (m_requestedUid)
        params.insert(QStringLiteral("uid"), *m_requestedUid);
    setParams(params);
}

QVariant SPWUpdateUserInfoHandler::processData(const QJsonValue& response) {
    OptionalError mappingError;
    std::shared_ptr<SPWUserInfo> user =
        JsonModel::model<SPWUserInfo>(dataOf(response), &mappingError);
    if (!user)
        return invalidData(response, mappingError);
    SPWSession* session = SPWSession::sharedInstance();
    // Both sides are optionals, so a request made and answered while logged out passes, while any
    // change of uid, including to or from none, drops the reply.
    if (session->uid() != m_requestedUid) {
        SPWLogError(QStringLiteral("dropped a user refresh that arrived after the login changed"));
        return QVariant();
    }
    // A reply without a current child keeps the stored user's nowChildID instead of clearing it.
    if (!user->nowChildID()) {
        if (const auto current = session->loggedInUser())
            user->setNowChildID(current->nowChildID());
    }
    session->updateUserInfo(user);
    if (m_pIdentifier == QLatin1String("teacherVerify") ||
        m_pIdentifier == QLatin1String("parentVerify"))
        NotificationCenter::defaultCenter().post(SPWUserUpdatedNotification);
    return QVariant::fromValue(user);
}
