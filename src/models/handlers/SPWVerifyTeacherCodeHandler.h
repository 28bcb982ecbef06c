#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Checks the code a director handed out to teachers: "data" holds the school's "schoolName"
// and "schoolId".
class SPWVerifyTeacherCodeHandler : public SPWBaseHandler {
public:
    void setupVerifyTeacherCode(const std::optional<QString>& code);
};
