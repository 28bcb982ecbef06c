#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The reviews of the whole school for one month, sorted, a page at a time, for the director.
class SPWEvaluationBySchoolHandler : public SPWBaseHandler {
public:
    // date: seconds since 1970 of local midnight on the month's first day.
    void setupSchoolId(int schoolId, int sortBy, int date, int page, int pageCount);

protected:
    // A list of SPWReview.
    QVariant processData(const QJsonValue& response) override;
};
