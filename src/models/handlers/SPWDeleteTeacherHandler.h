#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The school's answer on one of its teachers, as the server names it ("agreeClassTeacher").
// No screen uses it: approving and removing teachers goes through the teacher review request.
class SPWDeleteTeacherHandler : public SPWBaseHandler {
public:
    void setupDeleteTeacher(const std::optional<QString>& uid,
                            const std::optional<QString>& teacherID);
    bool sendsForm() const override { return true; }
};
