/*
 * Requests the job titles from school/GetJobs. The school id only gates the request through
 * require() and is quoted in the failure text.
 */
#include "models/handlers/SPWJobListHandler.h"

#include "common/SPWUtilities.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWJobListHandler::setupGetJobList(const std::optional<QString>& schoolId) {
    SPWRequestSetup(*this, QStringLiteral("school/GetJobs"))
        .require(SPWUtilities::isValidString(schoolId))
        .done(QStringLiteral("schoolID wrong:%1").arg(SPWRequestSetup::describe(schoolId)));
}
