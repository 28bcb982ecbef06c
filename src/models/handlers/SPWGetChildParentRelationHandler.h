#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The relations already bound to a child: "data" is an array of entries whose "relation" is a
// relation id ("1" father, "2" mother).
class SPWGetChildParentRelationHandler : public SPWBaseHandler {
public:
    void setupChildId(const std::optional<QString>& childId);

protected:
    // listFromData(): the "data" array, nothing for no list, any other kind invalid data.
    QVariant processData(const QJsonValue& response) override;
};
