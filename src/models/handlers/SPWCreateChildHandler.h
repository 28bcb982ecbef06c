#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>

class SPWRequestSetup;

// Adds a child, or saves a child's edited details. Only the properties that are set are sent.
class SPWCreateChildHandler : public SPWBaseHandler {
    SPW_PROPERTY(OptionalString, headIcon, setHeadIcon)
    SPW_PROPERTY(OptionalString, childName, setChildName)
    SPW_PROPERTY(OptionalString, aliasName, setAliasName)
    SPW_PROPERTY(OptionalString, gender, setGender)
    // sent as whole seconds since 1970, the fraction cut off
    SPW_PROPERTY(std::optional<QDateTime>, birthday, setBirthday)
    SPW_PROPERTY(OptionalString, foodProhibited, setFoodProhibited)
    // the adding parent's relation kind to the child (an SPWParentHood id)
    SPW_PROPERTY(OptionalString, relationId, setRelationId)

public:
    // Nothing is checked.
    void setupCreateChild();
    void setupUpdateChild(const std::optional<QString>& childID);
    bool sendsForm() const override { return true; }

protected:
    // An update hands on "data". A creation hands on the new child's id as text and makes it the
    // current child of a user who has none ("0"); a reply without an id is invalid data.
    QVariant processData(const QJsonValue& response) override;

private:
    void addChildFields(SPWRequestSetup& setup) const;
};
