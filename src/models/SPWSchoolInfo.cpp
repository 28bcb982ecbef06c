/*
 * Maps the server's school JSON onto SPWSchoolInfo. Most keys stay raw text. The counts,
 * attendance and average ratings become integers, isOpen goes through boolFromTextOrNumber, and
 * the creation date is read from epoch-seconds text. The classes under "class" are mapped one by
 * one into SPWClassBrief objects.
 */
#include "models/SPWSchoolInfo.h"

const QList<JsonModel::Field<SPWSchoolInfo>>& SPWSchoolInfo::jsonFields() {
    using namespace JsonModel;
    using S = SPWSchoolInfo;
    using ClassList = std::optional<QList<std::shared_ptr<SPWClassBrief>>>;
    // Built once as a function-local static. Note the uneven keys: phoneNum comes from "PhoneNum",
    // name from "schoolName", createdDate from "create_at". teacherCount stays text while the
    // other counts are integers.
    static const QList<Field<S>> fields{
        text<S>("name", "schoolName", &S::m_name),
        text<S>("headIcon", "headIcon", &S::m_headIcon),
        text<S>("phoneAreaCode", "phoneAreaCode", &S::m_phoneAreaCode),
        text<S>("phoneNum", "PhoneNum", &S::m_phoneNum),
        text<S>("directorName", "directorName", &S::m_directorName),
        text<S>("directorPhone", "directorPhone", &S::m_directorPhone),
        transformed<S, bool>("isOpen", "isOpen", &S::m_isOpen, boolFromTextOrNumber),
        text<S>("financialName", "financialName", &S::m_financialName),
        text<S>("financialPhone", "financialPhone", &S::m_financialPhone),
        text<S>("doctorName", "doctorName", &S::m_doctorName),
        text<S>("doctorPhone", "doctorPhone", &S::m_doctorPhone),
        text<S>("address", "address", &S::m_address),
        text<S>("provinceId", "provinceId", &S::m_provinceId),
        text<S>("cityId", "cityId", &S::m_cityId),
        text<S>("areaId", "areaId", &S::m_areaId),
        transformed<S, std::optional<QDateTime>>("createdDate", "create_at", &S::m_createdDate,
                                                 dateFromEpochSecondsText),
        integer<S>("sickLeaveCount", "sickLeaveCount", &S::m_sickLeaveCount),
        integer<S>("personalLeaveCount", "personalLeaveCount", &S::m_personalLeaveCount),
        integer<S>("childCount", "childCount", &S::m_childCount),
        text<S>("teacherCount", "teacherCount", &S::m_teacherCount),
        // One bad class makes the whole school unmappable: the error of that class is passed on.
        transformed<S, ClassList>("classList", "class", &S::m_classList, listOf<SPWClassBrief>),
        text<S>("schoolImg", "schoolImg", &S::m_schoolImg),
        integer<S>("attendance", "attendance", &S::m_attendance),
        integer<S>("leaveCount", "leaveCount", &S::m_leaveCount),
        text<S>("schoolBusManagerName", "schoolBusManagerName", &S::m_schoolBusManagerName),
        text<S>("schoolBusManagerPhone", "schoolBusManagerPhone", &S::m_schoolBusManagerPhone),
        integer<S>("avgFoodRating", "avgFoodRating", &S::m_avgFoodRating),
        integer<S>("avgSchoolBusRating", "avgSchoolBusRating", &S::m_avgSchoolBusRating),
    };
    return fields;
}
