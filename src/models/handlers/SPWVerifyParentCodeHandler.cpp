/*
 * Both setups send the typed code as inviteCode through one shared helper and differ only in the
 * path: school/GetClassTeacher for a class code, parent/receiveParentInvite for a family code.
 */
#include "models/handlers/SPWVerifyParentCodeHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWVerifyParentCodeHandler::setupVerifyTeacherCode(const std::optional<QString>& code) {
    setup(QStringLiteral("school/GetClassTeacher"), code);
}

void SPWVerifyParentCodeHandler::setupVerifyParentCode(const std::optional<QString>& code) {
    setup(QStringLiteral("parent/receiveParentInvite"), code);
}

void SPWVerifyParentCodeHandler::setup(const QString& path, const std::optional<QString>& code) {
    SPWRequestSetup(*this, path)
        .valid(QStringLiteral("inviteCode"), code)
        .done(QStringLiteral("code wrong:%1").arg(SPWRequestSetup::describe(code)));
}
