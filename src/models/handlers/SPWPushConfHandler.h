#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The user's push settings: which kinds of push (numbered 1 to 8) are switched on.
class SPWPushConfHandler : public SPWBaseHandler {
public:
    // Nothing is checked.
    void setupPushConfWithType(qint64 type, bool isOpen);
    void setupGetPushConfig();
    bool sendsForm() const override { return true; }
};
