#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QJsonArray>

// A teacher's entry of one kind of daily life record for several children at once.
class SPWPostLiveRecordHandler : public SPWBaseHandler {
public:
    // type: the life-record kind as text, which chooses the path. values: one object per child,
    // {"childId", "count"} for water, {"childId", "condition"} for the other kinds.
    void setupWithUid(const std::optional<QString>& uid, const std::optional<QString>& type,
                      const QJsonArray& values);
    bool sendsForm() const override { return true; }
};
