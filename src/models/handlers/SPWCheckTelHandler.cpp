/*
 * Sets up the registration check for one phone number, which is a checked parameter. The base data
 * step hands on "data", where "isset" is read.
 */
#include "models/handlers/SPWCheckTelHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWCheckTelHandler::setupCheckTelWithTel(const std::optional<QString>& cell) {
    SPWRequestSetup(*this, QStringLiteral("School/DetectionMobile"))
        .valid(QStringLiteral("mobile"), cell)
        .done(QStringLiteral("CellNumber wrong:%1").arg(SPWRequestSetup::describe(cell)));
}
