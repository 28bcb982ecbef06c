#pragma once

#include "models/handlers/SPWBaseHandler.h"

// One teacher as the director sees them: "data" holds "headIcon", "name", "telephone", "class"
// (with "className"), "job", "lifeRecordCount", "growRecordCount" and "auditStatus".
class SPWGetTeacherInfoHandler : public SPWBaseHandler {
public:
    void setupGetTeacherInfoWithTeacherID(const std::optional<QString>& teacherId);
};
