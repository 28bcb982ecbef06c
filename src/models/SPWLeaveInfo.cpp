/*
 * Reads a leave request from the reply and names its kind. type() gives 事假 for the type text "0"
 * and 病假 for any other value, and jsonFields() maps the reply's keys to the fields.
 */
#include "models/SPWLeaveInfo.h"

QString SPWLeaveInfo::type() const {
    // Any value other than "0", an unknown type code included, reads as sick leave.
    return m_type == QStringLiteral("0") ? QStringLiteral("事假") : QStringLiteral("病假");
}

const QList<JsonModel::Field<SPWLeaveInfo>>& SPWLeaveInfo::jsonFields() {
    using namespace JsonModel;
    using L = SPWLeaveInfo;
    using Date = std::optional<QDateTime>;
    // Some reply keys are read twice. createTime, startTime and endTime each fill a date through
    // dateFromEpochSecondsText and also a raw text field. The reply's "id" fills leaveID as text,
    // while the integer id comes from "sid".
    static const QList<Field<L>> fields{
        text<L>("leaveID", "id", &L::m_leaveID),
        text<L>("parentID", "parentId", &L::m_parentID),
        text<L>("classID", "classId", &L::m_classID),
        text<L>("childID", "childId", &L::m_childID),
        text<L>("childName", "childName", &L::m_childName),
        text<L>("reason", "reason", &L::m_reason),
        text<L>("isRead", "isRead", &L::m_isRead),
        text<L>("isFever", "isFever", &L::m_isFever),
        transformed<L, Date>("createDate", "createTime", &L::m_createDate,
                             dateFromEpochSecondsText),
        text<L>("type", "type", &L::m_type),
        transformed<L, Date>("startDate", "startTime", &L::m_startDate, dateFromEpochSecondsText),
        transformed<L, Date>("endDate", "endTime", &L::m_endDate, dateFromEpochSecondsText),
        text<L>("parentName", "parentName", &L::m_parentName),
        text<L>("parentHeadIcon", "parentHeadIcon", &L::m_parentHeadIcon),
        transformed<L, Date>("readDate", "readTime", &L::m_readDate, dateFromEpochSecondsText),
        text<L>("readerID", "reader_id", &L::m_readerID),
        text<L>("teacherName", "teacherName", &L::m_teacherName),
        text<L>("teacherHeadIcon", "teacherHeadIcon", &L::m_teacherHeadIcon),
        text<L>("headIcon", "headIcon", &L::m_headIcon),
        text<L>("childHeadIcon", "childHeadIcon", &L::m_childHeadIcon),
        text<L>("className", "className", &L::m_className),
        text<L>("createTime", "createTime", &L::m_createTime),
        text<L>("endTime", "endTime", &L::m_endTime),
        integer<L>("id", "sid", &L::m_id),
        text<L>("startTime", "startTime", &L::m_startTime),
    };
    return fields;
}
