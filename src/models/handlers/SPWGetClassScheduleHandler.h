#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The weekly timetable of a class: one entry per day with its morning and afternoon lessons.
class SPWGetClassScheduleHandler : public SPWBaseHandler {
public:
    void setupGetClassSchedule(const std::optional<QString>& uid,
                               const std::optional<QString>& classID);

protected:
    // listFromData(): the "data" array, nothing for no list, any other kind invalid data.
    QVariant processData(const QJsonValue& response) override;
};
