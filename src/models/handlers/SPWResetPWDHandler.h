#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Sets a new password with an SMS code.
class SPWResetPWDHandler : public SPWBaseHandler {
public:
    void setupResetPWDwith(const std::optional<QString>& cell, const std::optional<QString>& code,
                           const std::optional<QString>& password);
    void setupCheckCellNumber(const std::optional<QString>& cell);
    bool sendsForm() const override { return true; }
};
