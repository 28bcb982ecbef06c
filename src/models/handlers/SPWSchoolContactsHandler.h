#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The school's contacts as a child's family sees them: "data" is an array of people with
// "headIcon", "name", "job" and "mobile".
class SPWSchoolContactsHandler : public SPWBaseHandler {
public:
    void setupGetSchoolContactsWithChildId(const std::optional<QString>& childId);

protected:
    // listFromData(): the "data" array, nothing for no list, any other kind invalid data.
    QVariant processData(const QJsonValue& response) override;
};
