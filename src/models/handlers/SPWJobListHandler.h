#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The jobs a teacher may hold: "data" is an array of entries with "id" and "job" (the title).
class SPWJobListHandler : public SPWBaseHandler {
public:
    // The list is the same for every school, so the school id is checked but never sent.
    void setupGetJobList(const std::optional<QString>& schoolId);
};
