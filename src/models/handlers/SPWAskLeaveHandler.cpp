/*
 * Builds the leave request for School/askForLeave. Each argument goes into SPWRequestSetup under
 * its server key, together with the type and fever flag already set on the handler. done()
 * receives a text that names uid, childID, reason and both times, each through describe().
 */
#include "models/handlers/SPWAskLeaveHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

// childID travels under the key childId. The two times go through seconds() while the texts go
// through valid(). The message lists reason before the times, not in parameter order.
void SPWAskLeaveHandler::setupAskLeave(const std::optional<QString>& uid,
                                       const std::optional<QString>& childID,
                                       const std::optional<QDateTime>& startTime,
                                       const std::optional<QDateTime>& endTime,
                                       const std::optional<QString>& reason) {
    // The form chooses the instants; the whole seconds travel as they are, in no time zone.
    SPWRequestSetup(*this, QStringLiteral("School/askForLeave"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("childId"), childID)
        .seconds(QStringLiteral("startTime"), startTime)
        .seconds(QStringLiteral("endTime"), endTime)
        .valid(QStringLiteral("reason"), reason)
        .value(QStringLiteral("type"), m_type)
        .flag(QStringLiteral("isFever"), m_isFever)
        .done(QStringLiteral("param wrong:uid:%1,childID:%2,reason:%3,start:%4,end:%5")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(childID),
                       SPWRequestSetup::describe(reason), SPWRequestSetup::describe(startTime),
                       SPWRequestSetup::describe(endTime)));
}
