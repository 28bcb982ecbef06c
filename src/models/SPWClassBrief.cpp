/*
 * Maps a class brief's properties to the keys of the server reply. Each entry pairs a model name
 * with a reply key and a member, and reads the value as text, integer or flag.
 */
#include "models/SPWClassBrief.h"

const QList<JsonModel::Field<SPWClassBrief>>& SPWClassBrief::jsonFields() {
    using namespace JsonModel;
    using C = SPWClassBrief;
    // Built once on the first call, which C++ makes thread-safe, and returned by reference
    // afterwards. Only attendanceRate is read as an integer and auditStatus as a flag.
    static const QList<Field<C>> fields{
        text<C>("cid", "classId", &C::m_cid),
        text<C>("schoolID", "schoolId", &C::m_schoolID),
        text<C>("name", "className", &C::m_name),
        text<C>("grade", "classGrade", &C::m_grade),
        text<C>("childCount", "childCount", &C::m_childCount),
        text<C>("boyCount", "boyCount", &C::m_boyCount),
        integer<C>("attendanceRate", "attendanceRate", &C::m_attendanceRate),
        text<C>("liveNotesCount", "liveNotesCount", &C::m_liveNotesCount),
        text<C>("growNotesCount", "growNotesCount", &C::m_growNotesCount),
        text<C>("avgFoodRating", "avgFoodRating", &C::m_avgFoodRating),
        text<C>("avgTeacherRating", "avgTeacherRating", &C::m_avgTeacherRating),
        text<C>("avgSchoolBusRating", "avgSchoolBusRating", &C::m_avgSchoolBusRating),
        flag<C>("auditStatus", "auditStatus", &C::m_auditStatus),
    };
    return fields;
}
