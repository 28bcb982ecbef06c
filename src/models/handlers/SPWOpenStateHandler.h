#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Whether the director's phone number is shown to the school.
class SPWOpenStateHandler : public SPWBaseHandler {
public:
    void updateOpenState(bool open);
};
