/*
 * Fills the request that marks one leave record read.
 */
#include "models/handlers/SPWReadLeaveHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWReadLeaveHandler::setupReadLeave(const std::optional<QString>& uid,
                                         const std::optional<QString>& recordID) {
    // Both the uid and the record id must be non-empty texts. A missing or empty one turns the
    // request into an invalid-argument error whose text shows both values, a missing one as
    // nothing.
    SPWRequestSetup(*this, QStringLiteral("school/ReadLeaveRecord"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("recordId"), recordID)
        .done(QStringLiteral("param wrong:uid:%1 recordID:%2")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(recordID)));
}
