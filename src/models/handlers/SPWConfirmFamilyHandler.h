#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The first parent's decisions on a family member: approve or reject, or remove.
class SPWConfirmFamilyHandler : public SPWBaseHandler {
public:
    // The decision is sent as given (the relation detail sends 1 or 0).
    void setupAgreeFamilyMember(const std::optional<QString>& memberID, qint64 auditStatus);
    void setupDeleteMember(const std::optional<QString>& memberID);
    bool sendsForm() const override { return true; }
};
