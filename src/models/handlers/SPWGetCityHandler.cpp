/*
 * Sends the city list request with no parameters and an empty refusal text.
 */
#include "models/handlers/SPWGetCityHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWGetCityHandler::setupGetCityList() {
    SPWRequestSetup(*this, QStringLiteral("school/getCity")).done(QString());
}
