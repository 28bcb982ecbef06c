#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The parent's children as child info dictionaries, the current child first.
class SPWMyChildrenHandler : public SPWBaseHandler {
public:
    void setupGetChildren();

protected:
    // A QJsonArray: the server's order, except that the first child marked "is_current" moves to
    // the front. Anything but a list is invalid data.
    QVariant processData(const QJsonValue& response) override;
};
