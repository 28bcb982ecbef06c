#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The parents of a child as a teacher sees them.
class SPWGetParentsHandler : public SPWBaseHandler {
public:
    void setupGetParents(const std::optional<QString>& childID, const std::optional<QString>& uid);
};
