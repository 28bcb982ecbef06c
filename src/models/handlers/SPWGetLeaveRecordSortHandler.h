#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The leave requests of the whole school on one day, sorted, a page at a time, for the director.
class SPWGetLeaveRecordSortHandler : public SPWBaseHandler {
public:
    // date: whole seconds since 1970 of the chosen day.
    void setupSchoolId(int schoolId, int sortBy, int date, int page, int pageCount);

protected:
    // A list of SPWLeaveInfo.
    QVariant processData(const QJsonValue& response) override;
};
