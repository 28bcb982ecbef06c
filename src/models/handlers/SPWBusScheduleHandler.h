#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The school-bus routes of a school with their stops and times.
class SPWBusScheduleHandler : public SPWBaseHandler {
public:
    void setupGetBusSchedule(const std::optional<QString>& schoolID);

protected:
    // listFromData(): the "data" array, nothing for no list, any other kind invalid data.
    QVariant processData(const QJsonValue& response) override;
};
