#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Sends the user's feedback text.
class SPWFeedbackHandler : public SPWBaseHandler {
public:
    void setupFeedback(const std::optional<QString>& content);
    bool sendsForm() const override { return true; }
};
