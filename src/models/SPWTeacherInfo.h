#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// A teacher as the server describes one. No request returns it yet; it is kept so that one can.
class SPWTeacherInfo {
    SPW_PROPERTY(OptionalString, uid, setUid)
    SPW_PROPERTY(OptionalString, name, setName)
    SPW_PROPERTY(OptionalString, icon, setIcon) // address text of the teacher's picture
    SPW_PROPERTY(OptionalString, gender, setGender)

public:
    static constexpr const char* modelName = "SPWTeacherInfo";
    static const QList<JsonModel::Field<SPWTeacherInfo>>& jsonFields();
};

Q_DECLARE_METATYPE(std::shared_ptr<SPWTeacherInfo>)
