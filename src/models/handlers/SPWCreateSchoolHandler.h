#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Creates the director's school, and saves it again after every edit. The form sets what it
// holds and only that is sent. The result is the school id as text; before it is handed on, the
// school and the contacts the director typed are written into the session's user and archived.
class SPWCreateSchoolHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, schoolName, setSchoolName)
    SPW_PROPERTY(OptionalString, phoneAreaCode, setPhoneAreaCode)
    // the school's telephone
    SPW_PROPERTY(OptionalString, phoneNum, setPhoneNum)
    SPW_PROPERTY(OptionalString, directorName, setDirectorName)
    SPW_PROPERTY(OptionalString, directorPhone, setDirectorPhone)
    SPW_PROPERTY(OptionalString, financialName, setFinancialName)
    SPW_PROPERTY(OptionalString, financialPhone, setFinancialPhone)
    SPW_PROPERTY(OptionalString, doctorName, setDoctorName)
    SPW_PROPERTY(OptionalString, doctorPhone, setDoctorPhone)
    SPW_PROPERTY(OptionalString, address, setAddress)
    SPW_PROPERTY(OptionalString, provinceId, setProvinceId)
    SPW_PROPERTY(OptionalString, cityID, setCityID)
    SPW_PROPERTY(OptionalString, areaId, setAreaId)
    // the school-bus manager
    SPW_PROPERTY(OptionalString, busName, setBusName)
    SPW_PROPERTY(OptionalString, busPhone, setBusPhone)
    // whether the director's phone number is public; always sent
    SPW_PROPERTY(bool, isOpen, setIsOpen)

public:
    void setupCreateSchool();
    bool sendsForm() const override { return true; }

protected:
    QVariant processData(const QJsonValue& response) override;
};
