/*
 * Sets up the parent's binding requests: joining a class, moving a child to a class, or joining a
 * child's family through a family code. The setup methods store the target school and class on the
 * handler and choose the path. Once the server accepted, processData() uses that path to decide
 * what to write into the session's user, then archives the user and hands on "data".
 */
#include "models/handlers/SPWConnectChildHandler.h"

#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

namespace {
// Both paths are compared against path() in processData() to pick the class branch.
constexpr QLatin1StringView ReceiveInvite{"parent/ReceiveInvite"};
constexpr QLatin1StringView RebindClass{"School/RebindClass"};

// How the user's current child reads when there is none.
bool isNoChild(const OptionalString& id) {
    // "(null)" and "0" are read as no child as well as an invalid string. For example, a current
    // child of "0" lets a family code's child take its place.
    return !SPWUtilities::isValidString(id) || *id == QLatin1String("(null)") ||
           *id == QLatin1String("0");
}
} // namespace

void SPWConnectChildHandler::setupConnectChildToSchool(const std::optional<QString>& schoolID,
                                                       const std::optional<QString>& classID,
                                                       const std::optional<QString>& childID) {
    m_schoolID = schoolID;
    m_classID = classID;
    // A valid child id, for example "42", goes to RebindClass with "childId" checked. A missing
    // child id goes to ReceiveInvite without "childId".
    const bool rebind = SPWUtilities::isValidString(childID);
    SPWRequestSetup setup(*this, rebind ? RebindClass : ReceiveInvite);
    setup.valid(QStringLiteral("schoolId"), schoolID).valid(QStringLiteral("classId"), classID);
    if (rebind)
        setup.valid(QStringLiteral("childId"), childID);
    setup.done(QStringLiteral("param wrong:schoolID:%1,classID:%2")
                   .arg(SPWRequestSetup::describe(schoolID), SPWRequestSetup::describe(classID)));
}

void SPWConnectChildHandler::setupConnectChild(const std::optional<QString>& code,
                                               const std::optional<QString>& relationId,
                                               const std::optional<QString>& childId) {
    SPWRequestSetup(*this, QStringLiteral("parent/ComfirmChildRelation"))
        .valid(QStringLiteral("inviteCode"), code)
        .valid(QStringLiteral("relationId"), relationId)
        .optional(QStringLiteral("childId"), childId)
        .done(QStringLiteral("param inviteCode:%1,relationId:%2")
                  .arg(SPWRequestSetup::describe(code), SPWRequestSetup::describe(relationId)));
}

QVariant SPWConnectChildHandler::processData(const QJsonValue& response) {
    SPWSession* session = SPWSession::sharedInstance();
    if (std::shared_ptr<SPWUserInfo> user = sessionUserToUpdate()) {
        // A class join records the school and class stored at setup. Any other path is the
        // family-code request.
        if (path() == ReceiveInvite || path() == RebindClass) {
            user->setSchoolID(m_schoolID);
            user->setClassID(m_classID);
        } else if (isNoChild(user->nowChildID())) {
            // The child of the family code becomes the current one, unless there is no real id
            // to take: an existing current child is never replaced.
            const QVariant child =
                params().value_or(QVariantMap()).value(QStringLiteral("childId"));
            // A "childId" that was never added to the parameters stays none, and isNoChild() then
            // rejects it.
            const OptionalString childId =
                child.isValid() ? OptionalString(child.toString()) : std::nullopt;
            if (!isNoChild(childId))
                user->setNowChildID(childId);
        }
        // Runs on both branches even when nothing was changed, so the user is archived after every
        // accepted reply.
        session->updateUserInfo(user);
    }
    return SPWBaseHandler::processData(response);
}
