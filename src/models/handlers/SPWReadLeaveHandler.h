#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Marks a leave request as read by the teacher or the director.
class SPWReadLeaveHandler : public SPWBaseHandler {
public:
    void setupReadLeave(const std::optional<QString>& uid, const std::optional<QString>& recordID);
    bool sendsForm() const override { return true; }
};
