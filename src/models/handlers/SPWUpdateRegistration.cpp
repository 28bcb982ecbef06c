#include "models/handlers/SPWUpdateRegistration.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/services/PushService.h"

void SPWUpdateRegistration::setupRegistration() {
    // Before the push client has connected its identifier may be missing or the text a nil
    // value printed as; the server takes the empty text for "no registration yet".
    std::optional<QString> registration = PushService::instance().registrationID();
    if (!registration || *registration == QLatin1String("(null)"))
        registration = QString();
    SPWRequestSetup(*this, QStringLiteral("User/updateRegistrationId"))
        .value(QStringLiteral("registration_id"), *registration)
        .done(QString());
}
