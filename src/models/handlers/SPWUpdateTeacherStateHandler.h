#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The director's answer to a teacher who asked to join: a review state (1 and 2 are the two
// approval choices), or 3 to remove the teacher.
class SPWUpdateTeacherStateHandler : public SPWBaseHandler {
public:
    void setupAgreeTeacher(const std::optional<QString>& uid,
                           const std::optional<QString>& teacherID, qint64 state);
    bool sendsForm() const override { return true; }
};
