#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Whether a phone number is registered already: "data"."isset" is 1 when it is.
class SPWCheckTelHandler : public SPWBaseHandler {
public:
    void setupCheckTelWithTel(const std::optional<QString>& cell);
};
