#pragma once

#include "models/handlers/SPWBaseHandler.h"

// The children of a class. The result is the reply's "data" array: one child object
// each, of which the screens read "childId", "childName", "headIcon" and "birthday".
class SPWClassChildrenHandler : public SPWBaseHandler {
public:
    void setupGetChildren(const std::optional<QString>& uid, const std::optional<QString>& classID);
    // The children of the logged-in user's class, with that user's id. A class id of "" or "0"
    // (no class) counts as none, so the request fails its own check instead of asking for
    // class 0. Main thread.
    void setupGetChildrenOfUserClass();

protected:
    // listFromData(): the "data" array, nothing for no list, any other kind invalid data.
    QVariant processData(const QJsonValue& response) override;
};
