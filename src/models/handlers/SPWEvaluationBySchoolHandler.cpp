/*
 * Hands every paging and sorting argument to the shared sortedSchoolList builder with the school
 * evaluation path, and maps the reply's data to SPWReview models.
 */
#include "models/handlers/SPWEvaluationBySchoolHandler.h"

#include "models/SPWReview.h"
#include "models/handlers/SPWRequestSetup.h"

void SPWEvaluationBySchoolHandler::setupSchoolId(int schoolId, int sortBy, int date, int page,
                                                 int pageCount) {
    SPWRequestSetup::sortedSchoolList(*this, QStringLiteral("school/GetEvaluationBySchoolId"),
                                      schoolId, sortBy, date, page, pageCount);
}

QVariant SPWEvaluationBySchoolHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWReview>(response);
}
