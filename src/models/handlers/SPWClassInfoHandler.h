#pragma once

#include "models/handlers/SPWBaseHandler.h"

// A class with its figures, teachers and children, handed on as the server's dictionary.
class SPWClassInfoHandler : public SPWBaseHandler {
public:
    void setupGetClassInfo(const std::optional<QString>& classID);
};
