/*
 * Maps each teacher field to a JSON text entry whose two names are both the field's own name, in
 * one list built on first call and reused.
 */
#include "models/SPWTeacherInfo.h"

const QList<JsonModel::Field<SPWTeacherInfo>>& SPWTeacherInfo::jsonFields() {
    using namespace JsonModel;
    using T = SPWTeacherInfo;
    static const QList<Field<T>> fields{
        text<T>("uid", "uid", &T::m_uid),
        text<T>("name", "name", &T::m_name),
        text<T>("icon", "icon", &T::m_icon),
        text<T>("gender", "gender", &T::m_gender),
    };
    return fields;
}
