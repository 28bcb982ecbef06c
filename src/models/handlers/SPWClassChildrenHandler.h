#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The children of a class. The result is the reply's "data" array as it came: one child object
// each, of which the screens read "childId", "childName", "headIcon" and "birthday".
class SPWClassChildrenHandler : public SPWBaseHandler {
public:
    void setupGetChildren(const std::optional<QString>& uid, const std::optional<QString>& classID);
};
