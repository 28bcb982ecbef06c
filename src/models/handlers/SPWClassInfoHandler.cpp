/*
 * Sets up the request for one class's details, with the class id as a checked parameter. The base
 * data step hands on "data".
 */
#include "models/handlers/SPWClassInfoHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWClassInfoHandler::setupGetClassInfo(const std::optional<QString>& classID) {
    SPWRequestSetup(*this, QStringLiteral("class/getClassInfo"))
        .valid(QStringLiteral("classId"), classID)
        .done(QStringLiteral("classid wrong:%1").arg(SPWRequestSetup::describe(classID)));
}
