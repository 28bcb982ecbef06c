/*
 * Requests a sorted page of a school's leave records and maps it into SPWLeaveInfo models.
 */
#include "models/handlers/SPWGetLeaveRecordSortHandler.h"

#include "models/SPWLeaveInfo.h"
#include "models/handlers/SPWRequestSetup.h"

void SPWGetLeaveRecordSortHandler::setupSchoolId(int schoolId, int sortBy, int date, int page,
                                                 int pageCount) {
    // No checks are made in this file: the path and all five integers are handed as they are to
    // sortedSchoolList().
    SPWRequestSetup::sortedSchoolList(*this, QStringLiteral("School/GetLeaveRecordsBySchoolId"),
                                      schoolId, sortBy, date, page, pageCount);
}

QVariant SPWGetLeaveRecordSortHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWLeaveInfo>(response);
}
