#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Binds the parent to a class or a child, and records the new place in the session's user once
// the server accepted it (the user is archived even when nothing changed). The result is the
// reply's "data".
class SPWConnectChildHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, schoolID, setSchoolID)
    SPW_PROPERTY(OptionalString, classID, setClassID)

public:
    // Joins the class of a class code. With a child id the child moves to that class; without
    // one the parent joins it and adds the child afterwards.
    void setupConnectChildToSchool(const std::optional<QString>& schoolID,
                                   const std::optional<QString>& classID,
                                   const std::optional<QString>& childID);
    // Joins the family of a child through another parent's family code. A missing child id is
    // left out; the server judges the code.
    void setupConnectChild(const std::optional<QString>& code,
                           const std::optional<QString>& relationId,
                           const std::optional<QString>& childId);
    bool sendsForm() const override { return true; }

protected:
    QVariant processData(const QJsonValue& response) override;
};
