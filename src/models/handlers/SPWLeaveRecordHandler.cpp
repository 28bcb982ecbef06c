/*
 * Builds three leave-record requests that all map their reply into SPWLeaveInfo models. The paged
 * lists, by class or by child, both go through setupPage and differ only in path, id key and the
 * name used in the failure text. The third is an unpaged request for what a class submitted today.
 */
#include "models/handlers/SPWLeaveRecordHandler.h"

#include "models/SPWLeaveInfo.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWLeaveRecordHandler::setupGetLeaveRecordsWithClassID(const std::optional<QString>& classID,
                                                            qint64 page, qint64 pageCount) {
    // "cid" is only the name in the failure text; the key sent is classId. Example: page 2 and
    // pageCount 10 give "cid wrong:<id>,page:2,pageCount:10".
    setupPage(QStringLiteral("School/GetLeaveRecords"), QStringLiteral("classId"), classID, page,
              pageCount, QStringLiteral("cid"));
}

void SPWLeaveRecordHandler::setupGetLeaveListWithChildID(const std::optional<QString>& childID,
                                                         qint64 page, qint64 pageCount) {
    setupPage(QStringLiteral("child/getLeaveList"), QStringLiteral("childId"), childID, page,
              pageCount, QStringLiteral("childID"));
}

// The first arg() fills %1 and %2 with idName and the id; the next two fill %3 with page and %4
// with pageCount, so their order must match.
void SPWLeaveRecordHandler::setupPage(const QString& path, const QString& key,
                                      const std::optional<QString>& id, qint64 page,
                                      qint64 pageCount, const QString& idName) {
    // Any page number is sent as it is; only a page of no rows is refused.
    SPWRequestSetup(*this, path)
        .valid(key, id)
        .value(QStringLiteral("page"), page)
        .atLeast(QStringLiteral("pageCount"), pageCount, 1)
        .done(QStringLiteral("%1 wrong:%2,page:%3,pageCount:%4")
                  .arg(idName, SPWRequestSetup::describe(id))
                  .arg(page)
                  .arg(pageCount));
}

// Unpaged, with no page checks; only the class id must pass valid().
void SPWLeaveRecordHandler::setupGetTodaySubmitLeaveRecord(const std::optional<QString>& classID) {
    SPWRequestSetup(*this, QStringLiteral("school/getTodaySubmitLeaveRecords"))
        .valid(QStringLiteral("classId"), classID)
        .done(QStringLiteral("cid wrong:%1").arg(SPWRequestSetup::describe(classID)));
}

QVariant SPWLeaveRecordHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWLeaveInfo>(response);
}
