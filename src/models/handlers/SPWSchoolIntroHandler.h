#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The introduction of the user's school: "data" holds "intro", "schoolName" and "schoolImg".
class SPWSchoolIntroHandler : public SPWBaseHandler {
public:
    void setupGetSchoolIntro();
};
