#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Renames one class or changes its year. The class editor goes through the class list of
// SPWCreateClassHandler instead; this one is offered for single edits.
class SPWEditClassInfoHandler : public SPWBaseHandler {
public:
    // The grade is sent as given.
    void setupEditClassInfoWithUID(const std::optional<QString>& uid,
                                   const std::optional<QString>& classID,
                                   const std::optional<QString>& name,
                                   const std::optional<QString>& grade);
    bool sendsForm() const override { return true; }
};
