#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The leave requests of a class submitted today, for the class pages and the teacher's home.
class SPWGetTodayLeaveRequestHandler : public SPWBaseHandler {
public:
    void setupGetTodayLeavesRequest(const std::optional<QString>& classID);

protected:
    // A list of SPWLeaveInfo.
    QVariant processData(const QJsonValue& response) override;
};
