#pragma once

#include "models/handlers/SPWBaseHandler.h"

// A child's growth-record posts, a page at a time.
class SPWGetGrowRecordHandler : public SPWBaseHandler {
public:
    // time: the list's filter date as the screen writes it, the empty text for none.
    void setupGetGrowRecordWithChildID(const std::optional<QString>& childID, const QString& time,
                                       qint64 page, qint64 pageCount);

protected:
    // A list of SPWGrowRecord in the server's order.
    QVariant processData(const QJsonValue& response) override;
};
