/*
 * Sends uid and teacherID as a form to the agreeClassTeacher path. Both go through valid(), and
 * the refusal text lists both values.
 */
#include "models/handlers/SPWDeleteTeacherHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWDeleteTeacherHandler::setupDeleteTeacher(const std::optional<QString>& uid,
                                                 const std::optional<QString>& teacherID) {
    SPWRequestSetup(*this, QStringLiteral("school/agreeClassTeacher"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("teacherID"), teacherID)
        .done(QStringLiteral("param wrong:uid:%1,teacherID:%2")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(teacherID)));
}
