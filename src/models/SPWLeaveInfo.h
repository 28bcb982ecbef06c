#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// One leave request of a child. The server sends the submission, start and end times once; they
// are kept both as dates and as their raw texts, which the screens read in different places.
class SPWLeaveInfo {
    SPW_PROPERTY(OptionalString, leaveID, setLeaveID)
    SPW_PROPERTY(OptionalString, parentID, setParentID)
    SPW_PROPERTY(OptionalString, classID, setClassID)
    SPW_PROPERTY(OptionalString, childID, setChildID)
    SPW_PROPERTY(OptionalString, childName, setChildName)
    SPW_PROPERTY(OptionalString, reason, setReason)
    SPW_PROPERTY(OptionalString, isRead, setIsRead) // "0" unread, "1" read by the teacher
    // "0" the child has a fever, "1" it has none: the server's convention, not ours
    SPW_PROPERTY(OptionalString, isFever, setIsFever)
    SPW_PROPERTY(std::optional<QDateTime>, createDate, setCreateDate)

public:
    // The display text of the stored leave type: "事假" for the code "0", "病假" for any other
    // code or none. Screens tell the kinds apart by this text.
    QString type() const;
    void setType(OptionalString value) { m_type = std::move(value); }

private:
    OptionalString m_type;

    SPW_PROPERTY(std::optional<QDateTime>, startDate, setStartDate)
    SPW_PROPERTY(std::optional<QDateTime>, endDate, setEndDate)
    SPW_PROPERTY(OptionalString, parentName, setParentName)
    SPW_PROPERTY(OptionalString, parentHeadIcon, setParentHeadIcon)
    SPW_PROPERTY(std::optional<QDateTime>, readDate, setReadDate)
    SPW_PROPERTY(OptionalString, readerID, setReaderID)
    SPW_PROPERTY(OptionalString, teacherName, setTeacherName)
    SPW_PROPERTY(OptionalString, teacherHeadIcon, setTeacherHeadIcon)
    SPW_PROPERTY(OptionalString, headIcon, setHeadIcon)
    SPW_PROPERTY(OptionalString, childHeadIcon, setChildHeadIcon)
    SPW_PROPERTY(OptionalString, className, setClassName)
    SPW_PROPERTY(OptionalString, createTime, setCreateTime)
    SPW_PROPERTY(OptionalString, endTime, setEndTime)
    SPW_PROPERTY(int, id, setId)
    SPW_PROPERTY(OptionalString, startTime, setStartTime)

public:
    static constexpr const char* modelName = "SPWLeaveInfo";
    static const QList<JsonModel::Field<SPWLeaveInfo>>& jsonFields();
};

Q_DECLARE_METATYPE(std::shared_ptr<SPWLeaveInfo>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<SPWLeaveInfo>>)
