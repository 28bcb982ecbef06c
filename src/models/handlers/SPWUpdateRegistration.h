#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Tells the server which push registration reaches this device.
class SPWUpdateRegistration : public SPWBaseHandler {
public:
    // Sends the push client's registration identifier as it is now.
    void setupRegistration();
    bool sendsForm() const override { return true; }
};
