#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The kinds of family relation the server knows, as id and title.
class SPWParentHoodListHandler : public SPWBaseHandler {
public:
    void setupGetHoodList();
};
