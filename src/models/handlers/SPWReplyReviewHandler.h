/*
 * Declares the reply handler: one setup method fills the request, and sendsForm() is overridden to
 * answer true.
 */
#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The director's reply to a parent's review.
class SPWReplyReviewHandler : public SPWBaseHandler {
public:
    // All three texts must be non-empty, or the setup records an error instead of a request.
    void setupGetReplyWithReviewID(const std::optional<QString>& reviewID,
                                   const std::optional<QString>& content,
                                   const std::optional<QString>& uid);
    bool sendsForm() const override { return true; }
};
