#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>

// How many children of a class have a record of each kind on one day. The result is the reply's
// "data" array: one object per kind with "type", "recordsCount" and "childCount".
class SPWGetClassStatisticsHandler : public SPWBaseHandler {
public:
    // time: any instant of the day, now when none.
    void setupGetLiveRecords(const std::optional<QString>& classID,
                             const std::optional<QDateTime>& time);

protected:
    // listFromData(): the "data" array, nothing for no list, any other kind invalid data.
    QVariant processData(const QJsonValue& response) override;
};
