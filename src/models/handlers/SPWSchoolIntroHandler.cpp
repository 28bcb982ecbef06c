/*
 * Fills the school-introduction request, which sends no parameters and never fails its setup.
 */
#include "models/handlers/SPWSchoolIntroHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWSchoolIntroHandler::setupGetSchoolIntro() {
    SPWRequestSetup(*this, QStringLiteral("school/GetSchoolIntro")).done(QString());
}
