#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Switches the user's identity: "0" director, "1" teacher, "2" parent.
class SPWChangeIdentityHandler : public SPWBaseHandler {
public:
    void ChangeIdentifyWithCurrentIdentify(const std::optional<QString>& identity);
};
