#pragma once

#include "models/handlers/SPWBaseHandler.h"

// A parent's monthly review of teacher, meals and school bus, with an optional suggestion.
class SPWPostReviewHandler : public SPWBaseHandler {
    // The written suggestion, sent as "suggestion" when set (an empty text included).
    SPW_PROPERTY(OptionalString, sugestion, setSugestion)

public:
    void setupWithPostReview(const std::optional<QString>& uid,
                             const std::optional<QString>& childID, int teacherRating,
                             int mealRating, int schoolBusRating);
    bool sendsForm() const override { return true; }
};
