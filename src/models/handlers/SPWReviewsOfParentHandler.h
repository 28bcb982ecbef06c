#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The reviews a parent wrote, with the director's replies, a page at a time.
class SPWReviewsOfParentHandler : public SPWBaseHandler {
public:
    void setupReviewsOfParent(const std::optional<QString>& uid, int page, int pageCount);

protected:
    // A list of SPWReview.
    QVariant processData(const QJsonValue& response) override;
};
