#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// One class's figures inside a school's class list; counts and ratings come as text except the
// attendance rate. The director's home sorts and shows them.
class SPWClassBrief {
    SPW_PROPERTY(OptionalString, cid, setCid)
    SPW_PROPERTY(OptionalString, schoolID, setSchoolID)
    SPW_PROPERTY(OptionalString, name, setName)
    SPW_PROPERTY(OptionalString, grade, setGrade)
    SPW_PROPERTY(OptionalString, childCount, setChildCount)
    SPW_PROPERTY(OptionalString, boyCount, setBoyCount)
    SPW_PROPERTY(int, attendanceRate, setAttendanceRate)
    SPW_PROPERTY(OptionalString, liveNotesCount, setLiveNotesCount)
    SPW_PROPERTY(OptionalString, growNotesCount, setGrowNotesCount)
    SPW_PROPERTY(OptionalString, avgFoodRating, setAvgFoodRating)
    SPW_PROPERTY(OptionalString, avgTeacherRating, setAvgTeacherRating)
    SPW_PROPERTY(OptionalString, avgSchoolBusRating, setAvgSchoolBusRating)
    // false while a teacher of the class awaits the director's approval
    SPW_PROPERTY(bool, auditStatus, setAuditStatus)

public:
    static constexpr const char* modelName = "SPWClassBrief";
    static const QList<JsonModel::Field<SPWClassBrief>>& jsonFields();
};

Q_DECLARE_METATYPE(std::shared_ptr<SPWClassBrief>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<SPWClassBrief>>)
