#pragma once

#include "models/handlers/SPWBaseHandler.h"

// One leave request in full, for its detail page.
class SPWGetLeaveInfoHandler : public SPWBaseHandler {
public:
    void setupGetLeaveInfo(const std::optional<QString>& leaveID);

protected:
    // One SPWLeaveInfo.
    QVariant processData(const QJsonValue& response) override;
};
