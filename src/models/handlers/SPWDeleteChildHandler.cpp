#include "models/handlers/SPWDeleteChildHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWDeleteChildHandler::deleteChild(const std::optional<QString>& childID,
                                        const std::optional<QString>& classID) {
    // The text names the class id whichever of the two ids was refused.
    if (SPWRequestSetup(*this, QStringLiteral("School/deleteChild"))
            .valid(QStringLiteral("classId"), classID)
            .valid(QStringLiteral("childId"), childID)
            .done(QStringLiteral("classID wrong:%1").arg(SPWRequestSetup::describe(classID))))
        SPWLogConsole(Values::describe(QVariant(params().value_or(QVariantMap()))));
}
