/*
 * Fills the paged request for a class's reviews and maps the reply to SPWReview models.
 */
#include "models/handlers/SPWReviewListHandler.h"

#include "models/SPWReview.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

// Page 0 is the lowest page allowed, while pageCount must be at least 1. So page 0 with pageCount
// 0 is refused, and page 0 with pageCount 20 is accepted.
void SPWReviewListHandler::setupGetReviewsWithClassID(const std::optional<QString>& classID,
                                                      int page, int pageCount) {
    SPWRequestSetup(*this, QStringLiteral("school/GetEvaluationByClassId"))
        .valid(QStringLiteral("classId"), classID)
        .atLeast(QStringLiteral("page"), page, 0)
        .atLeast(QStringLiteral("pageCount"), pageCount, 1)
        .done(QStringLiteral("cid wrong:%1,page:%2,pageCount:%3")
                  .arg(SPWRequestSetup::describe(classID))
                  .arg(page)
                  .arg(pageCount));
}

QVariant SPWReviewListHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWReview>(response);
}
