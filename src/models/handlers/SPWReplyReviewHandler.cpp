/*
 * Fills the director's reply request, which needs the review id, the reply text and the uid, all
 * non-empty.
 */
#include "models/handlers/SPWReplyReviewHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWReplyReviewHandler::setupGetReplyWithReviewID(const std::optional<QString>& reviewID,
                                                      const std::optional<QString>& content,
                                                      const std::optional<QString>& uid) {
    // The review id goes out under "eid". Any empty or missing value yields one invalid-argument
    // error whose text lists the uid, content and review id in that order.
    SPWRequestSetup(*this, QStringLiteral("master/ReplyParentEvaluation"))
        .valid(QStringLiteral("eid"), reviewID)
        .valid(QStringLiteral("content"), content)
        .valid(QStringLiteral("uid"), uid)
        .done(QStringLiteral("uid wrong:%1,content:%2,reviewID:%3")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(content),
                       SPWRequestSetup::describe(reviewID)));
}
