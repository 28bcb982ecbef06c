#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Binds a new phone number; hands on the reply's own "stateCode".
class SPWChangeTelHandler : public SPWBaseHandler {
public:
    // An old number of "no-need" is left out of the request.
    void setupChangeTelWithTel(const std::optional<QString>& cell,
                               const std::optional<QString>& code,
                               const std::optional<QString>& oldTel);

protected:
    QVariant processData(const QJsonValue& response) override;
};
