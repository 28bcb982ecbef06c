#pragma once

#include "models/handlers/SPWBaseHandler.h"

// Leave requests of a class or of a child, a page at a time, and those of a class submitted
// today. All three answer a list of SPWLeaveInfo in the server's order.
class SPWLeaveRecordHandler : public SPWBaseHandler {
public:
    void setupGetLeaveRecordsWithClassID(const std::optional<QString>& classID, qint64 page,
                                         qint64 pageCount);
    void setupGetLeaveListWithChildID(const std::optional<QString>& childID, qint64 page,
                                      qint64 pageCount);
    void setupGetTodaySubmitLeaveRecord(const std::optional<QString>& classID);

protected:
    QVariant processData(const QJsonValue& response) override;

private:
    void setupPage(const QString& path, const QString& key, const std::optional<QString>& id,
                   qint64 page, qint64 pageCount, const QString& idName);
};
