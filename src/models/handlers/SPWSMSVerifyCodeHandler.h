#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Asks the server to text a code to a number; hands on the code it sent, which the screens
// compare with the typed one.
class SPWSMSVerifyCodeHandler : public SPWBaseHandler {
public:
    void setupGetVerifyCode(const std::optional<QString>& cell);
    // For a new number replacing the bound one; a missing old number is left out.
    void SetupGetVerifyCode(const std::optional<QString>& cell,
                            const std::optional<QString>& oldMobile);

protected:
    QVariant processData(const QJsonValue& response) override;
};
