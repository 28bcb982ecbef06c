#pragma once

#include "models/handlers/SPWBaseHandler.h"

// A teacher asks to join a class of the school whose code they entered, with the job they
// chose. Once the server accepted, the session's user gets the school, class and job and is
// archived. The result is the reply's "data".
class SPWConfirmInvitationHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, schoolID, setSchoolID)
    SPW_PROPERTY(OptionalString, classID, setClassID)
    SPW_PROPERTY(OptionalString, subjectID, setSubjectID)

public:
    void setupWithUID(const std::optional<QString>& uid, const std::optional<QString>& schoolID,
                      const std::optional<QString>& classID,
                      const std::optional<QString>& subjectId);

protected:
    QVariant processData(const QJsonValue& response) override;
};
