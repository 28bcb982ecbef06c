/*
 * Sends a single class edit. uid, classId, className and classGrade all go through valid(), and
 * the refusal text names all four values.
 */
#include "models/handlers/SPWEditClassInfoHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWEditClassInfoHandler::setupEditClassInfoWithUID(const std::optional<QString>& uid,
                                                        const std::optional<QString>& classID,
                                                        const std::optional<QString>& name,
                                                        const std::optional<QString>& grade) {
    // Unlike setupCreateClassWithuid, the grade is not stripped of "级" and goes through the same
    // valid() check as the ids.
    SPWRequestSetup(*this, QStringLiteral("school/EditClassInfo"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("classId"), classID)
        .valid(QStringLiteral("className"), name)
        .valid(QStringLiteral("classGrade"), grade)
        .done(QStringLiteral("param wrong:uid:%1 cid:%2,name:%3,grade:%4")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(classID),
                       SPWRequestSetup::describe(name), SPWRequestSetup::describe(grade)));
}
