/*
 * Declares two class actions that send only a class id as a form and share one private builder.
 */
#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Deletes a class, or marks it graduated.
class SPWEditClassHandler : public SPWBaseHandler {
public:
    void setupWithDeleteClass(const std::optional<QString>& classID);
    void setUpGraduateClass(const std::optional<QString>& classID);
    bool sendsForm() const override { return true; }

private:
    void setup(const QString& path, const std::optional<QString>& classID);
};
