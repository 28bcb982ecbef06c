#pragma once

#include "models/handlers/SPWBaseHandler.h"

// One child's info dictionary, or the child's status in its class ("reviewState").
class SPWGetChildInfoHandler : public SPWBaseHandler {
public:
    void setupGetChild(const std::optional<QString>& childID);
    void setupGetChildStatus(const std::optional<QString>& childID);

private:
    void setup(const QString& path, const std::optional<QString>& childID);
};
