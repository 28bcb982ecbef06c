/*
 * Maps the four class fields to the reply's keys, all read as text; the list is built once and
 * shared by reference.
 */
#include "models/SPWClassInfo.h"

const QList<JsonModel::Field<SPWClassInfo>>& SPWClassInfo::jsonFields() {
    using namespace JsonModel;
    using C = SPWClassInfo;
    static const QList<Field<C>> fields{
        text<C>("classID", "classId", &C::m_classID),
        text<C>("name", "className", &C::m_name),
        text<C>("grade", "classGrade", &C::m_grade),
        text<C>("schoolID", "schoolId", &C::m_schoolID),
    };
    return fields;
}
