#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The invitation code the user hands out: "data" holds "inviteCode" and "schoolName". A parent
// inviting relatives names the child; everybody else asks for their own code.
class SPWGetInviteCodeHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, childID, setChildID)

public:
    void setupGetInviteCode();
};
