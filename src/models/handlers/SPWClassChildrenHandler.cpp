/*
 * Sets up the request for a class's children, with the class id and user id both checked, and
 * hands on the "data" array through listFromData().
 */
#include "models/handlers/SPWClassChildrenHandler.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWClassChildrenHandler::setupGetChildren(const std::optional<QString>& uid,
                                               const std::optional<QString>& classID) {
    SPWRequestSetup(*this, QStringLiteral("class/getChildrenList"))
        .valid(QStringLiteral("classId"), classID)
        .valid(QStringLiteral("uid"), uid)
        .done(QStringLiteral("classID wrong:%1,uid:%2")
                  .arg(SPWRequestSetup::describe(classID), SPWRequestSetup::describe(uid)));
}

void SPWClassChildrenHandler::setupGetChildrenOfUserClass() {
    // Read on the main thread through the shared session.
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    // With nobody logged in, both ids go in as none, so both checks in setupGetChildren() see a
    // missing value.
    setupGetChildren(user ? user->uid() : std::nullopt, user ? user->classID() : std::nullopt);
}

QVariant SPWClassChildrenHandler::processData(const QJsonValue& response) {
    return listFromData(response);
}
