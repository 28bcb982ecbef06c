/*
 * Fills the paged request for the reviews one parent wrote and maps the reply to SPWReview models,
 * as the class list does.
 */
#include "models/handlers/SPWReviewsOfParentHandler.h"

#include "models/SPWReview.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWReviewsOfParentHandler::setupReviewsOfParent(const std::optional<QString>& uid, int page,
                                                     int pageCount) {
    // The parent's uid goes out as "targetUid". The page must be 0 or more and pageCount 1 or
    // more, so page -1 or pageCount 0 is refused, with a failure text that calls the page "index".
    SPWRequestSetup(*this, QStringLiteral("School/GetEvaluationListByParentId"))
        .valid(QStringLiteral("targetUid"), uid)
        .atLeast(QStringLiteral("page"), page, 0)
        .atLeast(QStringLiteral("pageCount"), pageCount, 1)
        .done(QStringLiteral("parentID wrong:%1,index:%2,pageCount:%3")
                  .arg(SPWRequestSetup::describe(uid))
                  .arg(page)
                  .arg(pageCount));
}

QVariant SPWReviewsOfParentHandler::processData(const QJsonValue& response) {
    return modelListFromData<SPWReview>(response);
}
