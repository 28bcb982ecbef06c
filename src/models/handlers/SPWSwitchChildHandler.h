#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Makes a child the parent's current child, on the server and then in the stored user.
class SPWSwitchChildHandler : public SPWBaseHandler {
public:
    void setupSwitchCurrentChild(const std::optional<QString>& childID);

protected:
    // Writes the child into the logged-in user (stored) and hands on the whole reply.
    QVariant processData(const QJsonValue& response) override;
};
