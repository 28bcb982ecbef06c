/*
 * Both public setups share one builder that differs only in the path. The delete and the
 * graduation endpoints get the same classId check and the same refusal text.
 */
#include "models/handlers/SPWEditClassHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWEditClassHandler::setupWithDeleteClass(const std::optional<QString>& classID) {
    setup(QStringLiteral("class/deleteClass"), classID);
}

void SPWEditClassHandler::setUpGraduateClass(const std::optional<QString>& classID) {
    setup(QStringLiteral("school/graduation"), classID);
}

void SPWEditClassHandler::setup(const QString& path, const std::optional<QString>& classID) {
    SPWRequestSetup(*this, path)
        .valid(QStringLiteral("classId"), classID)
        .done(QStringLiteral("classID wrong:%1").arg(SPWRequestSetup::describe(classID)));
}
