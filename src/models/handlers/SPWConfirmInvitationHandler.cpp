/*
 * Sets up a teacher's request to join a class, with all four ids checked. The school, class and
 * subject ids are kept on the handler, so the data step can write them into the session's user
 * once the server accepted.
 */
#include "models/handlers/SPWConfirmInvitationHandler.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWConfirmInvitationHandler::setupWithUID(const std::optional<QString>& uid,
                                               const std::optional<QString>& schoolID,
                                               const std::optional<QString>& classID,
                                               const std::optional<QString>& subjectId) {
    // Stored before the setup runs. processData() reads these fields, not the sent parameters.
    m_schoolID = schoolID;
    m_classID = classID;
    m_subjectID = subjectId;
    SPWRequestSetup(*this, QStringLiteral("school/ReceiveInvitation"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("schoolId"), schoolID)
        .valid(QStringLiteral("classId"), classID)
        .valid(QStringLiteral("subjectId"), subjectId)
        .done(QStringLiteral("uid wrong:%1,sid:%2,cid:%3,subject:%4")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(schoolID),
                       SPWRequestSetup::describe(classID), SPWRequestSetup::describe(subjectId)));
}

QVariant SPWConfirmInvitationHandler::processData(const QJsonValue& response) {
    SPWSession* session = SPWSession::sharedInstance();
    // When no user is returned (logged out, or the login changed while the request was under way),
    // nothing is written and only the result is handed on.
    if (std::shared_ptr<SPWUserInfo> user = sessionUserToUpdate()) {
        user->setSchoolID(m_schoolID);
        user->setClassID(m_classID);
        user->setJobID(m_subjectID);
        // Archives the changed user before the completion sees the result.
        session->updateUserInfo(user);
    }
    // The result is the reply's "data", the same as when no user was updated.
    return SPWBaseHandler::processData(response);
}
