#pragma once

#include "models/handlers/SPWBaseHandler.h"

// One page of the broadcasts the user received, newest first as the server sends them.
class SPWGetPushMessageHandler : public SPWBaseHandler {
public:
    // A negative page asks for the first page, a negative size for pages of 20; nothing fails.
    void setupGetMessageWithPage(qint64 page, qint64 pageCount);

protected:
    // listFromData(): the "data" array, nothing for no list, any other kind invalid data.
    QVariant processData(const QJsonValue& response) override;
};
