#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <QDateTime>

// The records of one kind for the children of a class on one day, for the teacher's entry.
class SPWGetClassLiveRecordHandler : public SPWBaseHandler {
public:
    // time: any instant of the day, now when none; type: the life-record kind as text.
    void setupGetClsssRecord(const std::optional<QString>& classID,
                             const std::optional<QDateTime>& time, const QString& type);

protected:
    // A list of SPWLiveRecord.
    QVariant processData(const QJsonValue& response) override;
};
