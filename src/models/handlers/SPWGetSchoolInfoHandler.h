#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The director's school with its figures and classes, sorted by the given index.
class SPWGetSchoolInfoHandler : public SPWBaseHandler {
public:
    void setupGetSchoolInfoWithuid(const std::optional<QString>& uid, int sortIndex);

protected:
    // One SPWSchoolInfo; a school that does not map (one bad class is enough) is invalid data.
    QVariant processData(const QJsonValue& response) override;
};
