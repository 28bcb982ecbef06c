#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The classes of a school, as a list of SPWClassInfo.
class SPWGetClassListHandler : public SPWBaseHandler {
public:
    void setupGetClassList(const std::optional<QString>& schoolId);

protected:
    QVariant processData(const QJsonValue& response) override;
};
