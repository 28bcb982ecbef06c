#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Saves the personal information; only the properties that are set are sent, and after the
// server accepted them they are written into the session's user (in memory).
class SPWEditUserInfoHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, userName, setUserName)
    SPW_PROPERTY(OptionalString, headIcon, setHeadIcon)
    SPW_PROPERTY(OptionalString, cityID, setCityID)
    SPW_PROPERTY(OptionalString, provinceID, setProvinceID)
    SPW_PROPERTY(OptionalString, address, setAddress)
    SPW_PROPERTY(OptionalString, schoolID, setSchoolID)
    SPW_PROPERTY(OptionalString, classID, setClassID)
    SPW_PROPERTY(OptionalString, jobID, setJobID)
    SPW_PROPERTY(OptionalString, gender, setGender)
    SPW_PROPERTY(OptionalString, telephone, setTelephone)

public:
    void setupEditInfoWithUID(const std::optional<QString>& uid);
    // As above, plus the school, class and job.
    void setupUpdateInfoWithUID(const std::optional<QString>& uid);
    bool sendsForm() const override { return true; }

protected:
    QVariant processData(const QJsonValue& response) override;

private:
    void setup(const std::optional<QString>& uid, bool withPlace);
};
