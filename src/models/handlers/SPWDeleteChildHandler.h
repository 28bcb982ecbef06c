#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Removes a child from a class.
class SPWDeleteChildHandler : public SPWBaseHandler {
public:
    void deleteChild(const std::optional<QString>& childID, const std::optional<QString>& classID);
};
