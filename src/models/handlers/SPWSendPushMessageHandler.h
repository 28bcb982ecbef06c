#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Posts a broadcast to the audience the type names.
class SPWSendPushMessageHandler : public SPWBaseHandler {
public:
    // The type is not checked: an empty one is sent as it is, a missing one is left out.
    void setupSendPushMessageContent(const std::optional<QString>& content,
                                     const std::optional<QString>& type);
    bool sendsForm() const override { return true; }
};
