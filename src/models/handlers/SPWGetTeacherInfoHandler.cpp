/*
 * Requests one teacher's details from school/GetClassTeacherInfo by teacher id. The failure text
 * quotes the id, and the reply is left to SPWBaseHandler.
 */
#include "models/handlers/SPWGetTeacherInfoHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetTeacherInfoHandler::setupGetTeacherInfoWithTeacherID(
    const std::optional<QString>& teacherId) {
    SPWRequestSetup(*this, QStringLiteral("school/GetClassTeacherInfo"))
        .valid(QStringLiteral("teacherId"), teacherId)
        .done(QStringLiteral("teacherID:%1").arg(SPWRequestSetup::describe(teacherId)));
}
