#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The reviews of one class, a page at a time.
class SPWReviewListHandler : public SPWBaseHandler {
public:
    void setupGetReviewsWithClassID(const std::optional<QString>& classID, int page, int pageCount);

protected:
    // A list of SPWReview.
    QVariant processData(const QJsonValue& response) override;
};
