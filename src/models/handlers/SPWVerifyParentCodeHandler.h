#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Checks a code a parent typed. A class code handed out by a teacher answers the class's
// "schoolId", "classId", "schoolName", "className" and the teacher's "name"; a family code
// handed out by another parent answers the child's "childId", "headIcon", "childName" and
// "aliasName".
class SPWVerifyParentCodeHandler : public SPWBaseHandler {
public:
    // A class code (the name says teacher: the teacher handed it out).
    void setupVerifyTeacherCode(const std::optional<QString>& code);
    // A family code.
    void setupVerifyParentCode(const std::optional<QString>& code);

private:
    void setup(const QString& path, const std::optional<QString>& code);
};
