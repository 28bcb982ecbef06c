/*
 * Posts a life record of one kind for several children. The kind text picks the server path, and
 * the children go as a JSON array. Meal kinds also repeat the kind as mealType.
 */
#include "models/handlers/SPWPostLiveRecordHandler.h"

#include "common/SPWUtilities.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

namespace {
// Example: kinds 4 and 8 count as meals; kinds 3 and 9 do not.
bool isMeal(int kind) {
    return kind >= 4 && kind <= 8;
}

// The server keeps one path per kind, the five meals sharing one; an unknown kind has none.
QString pathOf(int kind) {
    if (kind == 1)
        return QStringLiteral("message/addWaterRecord");
    if (kind == 2)
        return QStringLiteral("message/addShitRecord");
    if (kind == 3)
        return QStringLiteral("message/addSleepRecord");
    if (isMeal(kind))
        return QStringLiteral("message/addMealRecord");
    return QString();
}
} // namespace

void SPWPostLiveRecordHandler::setupWithUid(const std::optional<QString>& uid,
                                            const std::optional<QString>& type,
                                            const QJsonArray& values) {
    // A missing type counts as kind 0, which gets the empty path; the require() on type below is
    // then false too.
    const int kind = type ? Values::intValue(*type) : 0;
    SPWRequestSetup setup(*this, pathOf(kind));
    setup.valid(QStringLiteral("uid"), uid)
        .require(SPWUtilities::isValidString(type))
        .json(QStringLiteral("children"), values);
    // Only meals send mealType, since their one shared path cannot otherwise tell the meals apart.
    if (isMeal(kind))
        setup.optional(QStringLiteral("mealType"), type);
    setup.done(QStringLiteral("uid wrong:%1,liveRecordType:%2")
                   .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(type)));
}
