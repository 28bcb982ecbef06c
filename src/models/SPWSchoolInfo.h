/*
 * Declares the school model: each SPW_PROPERTY gives a getter, a setter and a member named m_ plus
 * the property name, which the mapping in jsonFields points at. Integer and bool properties hold
 * plain values; the others are optional, so a key the server omits stays empty. The class list is
 * optional too, which keeps "no list sent" apart from an empty list.
 */
#pragma once

#include "models/SPWClassBrief.h"
#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// One school with its contacts, region ids, leave, attendance and rating figures and the list of
// its classes. The school editor and the director's screens write edited values back into it.
class SPWSchoolInfo {
    // The property order matches the order of the JSON mapping but does not depend on it.
    SPW_PROPERTY(OptionalString, name, setName)
    SPW_PROPERTY(OptionalString, headIcon, setHeadIcon)
    SPW_PROPERTY(OptionalString, phoneAreaCode, setPhoneAreaCode)
    SPW_PROPERTY(OptionalString, phoneNum, setPhoneNum)
    SPW_PROPERTY(OptionalString, directorName, setDirectorName)
    SPW_PROPERTY(OptionalString, directorPhone, setDirectorPhone)
    // whether the director's phone number is public
    SPW_PROPERTY(bool, isOpen, setIsOpen)
    SPW_PROPERTY(OptionalString, financialName, setFinancialName)
    SPW_PROPERTY(OptionalString, financialPhone, setFinancialPhone)
    SPW_PROPERTY(OptionalString, doctorName, setDoctorName)
    SPW_PROPERTY(OptionalString, doctorPhone, setDoctorPhone)
    SPW_PROPERTY(OptionalString, address, setAddress)
    SPW_PROPERTY(OptionalString, provinceId, setProvinceId)
    SPW_PROPERTY(OptionalString, cityId, setCityId)
    SPW_PROPERTY(OptionalString, areaId, setAreaId)
    SPW_PROPERTY(std::optional<QDateTime>, createdDate, setCreatedDate)
    SPW_PROPERTY(int, sickLeaveCount, setSickLeaveCount)
    SPW_PROPERTY(int, personalLeaveCount, setPersonalLeaveCount)
    SPW_PROPERTY(int, childCount, setChildCount)
    SPW_PROPERTY(OptionalString, teacherCount, setTeacherCount)
    SPW_PROPERTY(std::optional<QList<std::shared_ptr<SPWClassBrief>>>, classList, setClassList)
    SPW_PROPERTY(OptionalString, schoolImg, setSchoolImg)
    SPW_PROPERTY(int, attendance, setAttendance) // percent
    SPW_PROPERTY(int, leaveCount, setLeaveCount)
    SPW_PROPERTY(OptionalString, schoolBusManagerName, setSchoolBusManagerName)
    SPW_PROPERTY(OptionalString, schoolBusManagerPhone, setSchoolBusManagerPhone)
    SPW_PROPERTY(int, avgFoodRating, setAvgFoodRating)
    SPW_PROPERTY(int, avgSchoolBusRating, setAvgSchoolBusRating)

public:
    // The class name under which this model is known to the JSON mapping.
    static constexpr const char* modelName = "SPWSchoolInfo";
    // Defined beside the model; returns one shared static list.
    static const QList<JsonModel::Field<SPWSchoolInfo>>& jsonFields();
};

// Declared so a shared school can travel inside a QVariant, such as a handler's result.
Q_DECLARE_METATYPE(std::shared_ptr<SPWSchoolInfo>)
