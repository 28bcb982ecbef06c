/*
 * Builds the paged message/getGrowRecords request for one child and maps the reply into
 * SPWGrowRecord models.
 */
#include "models/handlers/SPWGetGrowRecordHandler.h"

#include "models/SPWGrowRecord.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWGetGrowRecordHandler::setupGetGrowRecordWithChildID(const std::optional<QString>& childID,
                                                            const QString& time, qint64 page,
                                                            qint64 pageCount) {
    // The date goes to value() unchecked, so an empty text is passed on too. Page and pageCount go
    // through atLeast() with 0 as the bound, where the leave lists in SPWLeaveRecordHandler use 1
    // for pageCount.
    SPWRequestSetup(*this, QStringLiteral("message/getGrowRecords"))
        .valid(QStringLiteral("childId"), childID)
        .value(QStringLiteral("date"), time)
        .atLeast(QStringLiteral("page"), page, 0)
        .atLeast(QStringLiteral("pageCount"), pageCount, 0)
        .done(QStringLiteral("childID wrong:%1,page:%2,pageCount:%3")
                  .arg(SPWRequestSetup::describe(childID))
                  .arg(page)
                  .arg(pageCount));
}

QVariant SPWGetGrowRecordHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWGrowRecord>(response);
}
