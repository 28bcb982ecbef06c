#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The weekly timetable of a class: one entry per day with its morning and afternoon lessons.
class SPWGetClassScheduleHandler : public SPWBaseHandler {
public:
    void setupGetClassSchedule(const std::optional<QString>& uid,
                               const std::optional<QString>& classID);
};
