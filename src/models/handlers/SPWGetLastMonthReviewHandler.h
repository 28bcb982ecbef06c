#pragma once

#include "models/handlers/SPWBaseHandler.h"

// A class's review figures of last month. The result is the reply's "data" object as it came:
// "month", "count", "goodCommentCount", "badCommentCount".
class SPWGetLastMonthReviewHandler : public SPWBaseHandler {
public:
    void setupGetLastMonthReviews(const std::optional<QString>& classID);
};
