#pragma once

#include "models/handlers/SPWBaseHandler.h"

// A teacher's decision on a child of the class: the new child status code.
class SPWReviewChildHandler : public SPWBaseHandler {
public:
    void setupReviewChild(const std::optional<QString>& childID,
                          const std::optional<QString>& classID, qint64 state);
};
