#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QStringList>

// A growth-record post for chosen children: a text, at most one picture, the day's weather.
// The composer sets the properties before the setup; each text is sent only when set.
class SPWPostGrowRecordHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, content, setContent)
    // The public address of the uploaded picture; its size goes with it.
    SPW_PROPERTY(OptionalString, imageURL, setImageURL)
    SPW_PROPERTY(int, img_width, setImg_width)
    SPW_PROPERTY(int, img_height, setImg_height)
    SPW_PROPERTY(OptionalString, weather, setWeather)
    SPW_PROPERTY(OptionalString, temperature, setTemperature)

public:
    // A post needs at least one child and a text or a picture.
    void setupPostWithUID(const std::optional<QString>& uid, const QStringList& childIDs);
    bool sendsForm() const override { return true; }
};
