/*
 * Requests one page of pushed messages; the reply's list goes on unmapped.
 */
#include "models/handlers/SPWGetPushMessageHandler.h"

#include "models/handlers/SPWRequestSetup.h"

void SPWGetPushMessageHandler::setupGetMessageWithPage(qint64 page, qint64 pageCount) {
    // Example: page -3 and pageCount -1 send index 0 and pageCount 20. A pageCount of 0 is sent as
    // 0.
    SPWRequestSetup(*this, QStringLiteral("common/GetPushMessageList"))
        .value(QStringLiteral("index"), page < 0 ? qint64(0) : page)
        .value(QStringLiteral("pageCount"), pageCount < 0 ? qint64(20) : pageCount)
        .done(QString());
}

QVariant SPWGetPushMessageHandler::processData(const QJsonValue& response) {
    return listFromData(response);
}
