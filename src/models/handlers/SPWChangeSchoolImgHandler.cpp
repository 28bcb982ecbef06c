/*
 * Sets up the banner change with the picture address as an optional parameter and an empty text
 * for done().
 */
#include "models/handlers/SPWChangeSchoolImgHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWChangeSchoolImgHandler::setUpChangeSchoolImg(const std::optional<QString>& schoolImg) {
    SPWRequestSetup(*this, QStringLiteral("school/changeSchoolImg"))
        .optional(QStringLiteral("schoolImg"), schoolImg)
        .done(QString());
}
