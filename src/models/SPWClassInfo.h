#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// A class as listed for joining or editing classes. The class editor creates an empty one for a
// class being added, so every field starts as nil rather than as an empty text.
class SPWClassInfo {
    SPW_PROPERTY(OptionalString, classID, setClassID)
    SPW_PROPERTY(OptionalString, name, setName)
    // the class year, with or without the closing "级"
    SPW_PROPERTY(OptionalString, grade, setGrade)
    SPW_PROPERTY(OptionalString, schoolID, setSchoolID)

public:
    static constexpr const char* modelName = "SPWClassInfo";
    static const QList<JsonModel::Field<SPWClassInfo>>& jsonFields();
};

Q_DECLARE_METATYPE(std::shared_ptr<SPWClassInfo>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<SPWClassInfo>>)
