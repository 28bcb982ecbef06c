#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>

// A child's daily life records: all of one day, or today's three main meals for the parent's
// home.
class SPWGetChildLiveRecordHandler : public SPWBaseHandler {
public:
    // time: any instant of the day, now when none. A list of SPWLiveRecord in the server's order.
    void setupGetLiveRecords(const std::optional<QString>& childID,
                             const std::optional<QDateTime>& time);
    // Always three SPWLiveRecord: breakfast, lunch and dinner, each filled from the reply's
    // record of that kind when there is one.
    void setupGetTodayLiveRecords(const std::optional<QString>& childID);

protected:
    QVariant processData(const QJsonValue& response) override;
};
