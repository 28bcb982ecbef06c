/*
 * Sends the typed code as inviteCode to school/GetSchoolName, with a failure text that names the
 * code through describe.
 */
#include "models/handlers/SPWVerifyTeacherCodeHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWVerifyTeacherCodeHandler::setupVerifyTeacherCode(const std::optional<QString>& code) {
    SPWRequestSetup(*this, QStringLiteral("school/GetSchoolName"))
        .valid(QStringLiteral("inviteCode"), code)
        .done(QStringLiteral("code wrong:%1").arg(SPWRequestSetup::describe(code)));
}
