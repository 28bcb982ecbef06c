#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// One growth-record post: author and relation, text, at most one picture with its pixel size,
// the author's avatar and the weather of the day.
class SPWGrowRecord {
    SPW_PROPERTY(OptionalString, childName, setChildName)
    SPW_PROPERTY(OptionalString, parentName, setParentName)
    // "0" for a teacher, otherwise a family-relation id
    SPW_PROPERTY(OptionalString, parentHood, setParentHood)
    SPW_PROPERTY(std::optional<QDateTime>, createDate, setCreateDate)
    SPW_PROPERTY(OptionalString, content, setContent)
    SPW_PROPERTY(std::optional<QUrl>, img, setImg)
    SPW_PROPERTY(OptionalString, imgWidth, setImgWidth) // pixels, as text
    SPW_PROPERTY(OptionalString, imgHeight, setImgHeight)
    SPW_ADDRESS_PROPERTY(headIcon, setHeadIcon)
    SPW_PROPERTY(OptionalString, weather, setWeather)
    SPW_PROPERTY(OptionalString, temperature, setTemperature)

public:
    static constexpr const char* modelName = "SPWGrowRecord";
    static const QList<JsonModel::Field<SPWGrowRecord>>& jsonFields();

    // The picture's address: the server writes "" or "(null)" for a post without one, and a bad
    // picture value must not cost the whole page, so this never fails.
    static JsonModel::Transformed<std::optional<QUrl>> imageFromText(const QJsonValue& value);

    // Height over width of the picture, for sizing it in the lists. 0 when either size is
    // missing or unusable: lists need a finite ratio of at least 0.
    float imageRatio() const;

    // Whether two posts show the same thing (the weather aside); a later page may repeat posts.
    bool Same(const SPWGrowRecord& other) const;
};

Q_DECLARE_METATYPE(std::shared_ptr<SPWGrowRecord>)
Q_DECLARE_METATYPE(QList<std::shared_ptr<SPWGrowRecord>>)
