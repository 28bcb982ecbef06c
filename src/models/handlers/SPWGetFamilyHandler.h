#pragma once

#include "models/handlers/SPWBaseHandler.h"

// A child's family: the first family member with the list of the others under "relationship".
class SPWGetFamilyHandler : public SPWBaseHandler {
public:
    void setupGetFamily(const std::optional<QString>& childID);
};
