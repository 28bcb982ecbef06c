#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Marks every broadcast of the user read; the server knows the user from the common parameters.
class SPWReadMessageHandler : public SPWBaseHandler {
public:
    void setupReadMessage();
    bool sendsForm() const override { return true; }
};
