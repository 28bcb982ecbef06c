#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Saves changes to a school. Only the properties that are set are sent, under the keys this
// endpoint reads (which differ from the creation's). The screens save edits through
// SPWCreateSchoolHandler instead.
class SPWEditSchoolHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, schoolName, setSchoolName)
    SPW_PROPERTY(OptionalString, address, setAddress)
    SPW_PROPERTY(OptionalString, provinceID, setProvinceID)
    SPW_PROPERTY(OptionalString, cityID, setCityID)
    SPW_PROPERTY(OptionalString, phoneAreaCode, setPhoneAreaCode)
    SPW_PROPERTY(OptionalString, phoneNumber, setPhoneNumber)
    SPW_PROPERTY(OptionalString, financialName, setFinancialName)
    SPW_PROPERTY(OptionalString, financialPhone, setFinancialPhone)
    SPW_PROPERTY(OptionalString, doctorName, setDoctorName)
    SPW_PROPERTY(OptionalString, doctorPhone, setDoctorPhone)

public:
    void setupEditSchoolWithuid(const std::optional<QString>& uid,
                                const std::optional<QString>& schoolID);
    bool sendsForm() const override { return true; }
};
