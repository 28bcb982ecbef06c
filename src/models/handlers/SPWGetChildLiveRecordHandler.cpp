/*
 * Builds the all-day and today's-meals record requests and maps replies to SPWLiveRecord lists.
 * TodayMealsPath is a named constant because processData compares the handler's path with it to
 * decide whether to reshape the list into the three meals.
 */
#include "models/handlers/SPWGetChildLiveRecordHandler.h"

#include "models/SPWLiveRecord.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Values.h"

namespace {
constexpr QLatin1StringView TodayMealsPath{"parent/getTodayMealRecords"};

QString childRefusal(const std::optional<QString>& childID) {
    return QStringLiteral("childID wrong:%1").arg(SPWRequestSetup::describe(childID));
}
} // namespace

void SPWGetChildLiveRecordHandler::setupGetLiveRecords(const std::optional<QString>& childID,
                                                       const std::optional<QDateTime>& time) {
    // A missing time is replaced by the current clock before rounding down, so this request always
    // carries a time.
    SPWRequestSetup(*this, QStringLiteral("message/getLiveRecords"))
        .valid(QStringLiteral("childId"), childID)
        .secondsRoundedDown(QStringLiteral("time"), time.value_or(Clock::now()))
        .done(childRefusal(childID));
}

void SPWGetChildLiveRecordHandler::setupGetTodayLiveRecords(const std::optional<QString>& childID) {
    SPWRequestSetup(*this, TodayMealsPath)
        .valid(QStringLiteral("childId"), childID)
        .done(childRefusal(childID));
}

QVariant SPWGetChildLiveRecordHandler::processData(const QJsonValue& response) {
    using Records = QList<std::shared_ptr<SPWLiveRecord>>;
    const QVariant mapped = modelListFromData<SPWLiveRecord>(response);
    // Other paths, and replies that did not map to a record list, pass through unchanged.
    if (path() != TodayMealsPath || mapped.metaType() != QMetaType::fromType<Records>())
        return mapped;

    // The home always shows the three main meals; a later record of a kind replaces an earlier.
    const Records meals{SPWLiveRecord::liveRecordWithType(QStringLiteral("4")),
                        SPWLiveRecord::liveRecordWithType(QStringLiteral("6")),
                        SPWLiveRecord::liveRecordWithType(QStringLiteral("8"))};
    // meals is const, but it holds shared pointers, so the records it points to can still be
    // filled.
    for (const std::shared_ptr<SPWLiveRecord>& record : mapped.value<Records>()) {
        const int kind = Values::intValue(record->type().value_or(QString()));
        // Example: a record of type "6" fills slot 1, the second of the three; any kind other than
        // 4, 6 and 8 is skipped.
        const qsizetype slot = kind == 4 ? 0 : kind == 6 ? 1 : kind == 8 ? 2 : -1;
        if (slot < 0)
            continue;
        // Fields are copied onto the prepared record, so a later record of the same kind
        // overwrites every one of them, unset ones included.
        SPWLiveRecord& meal = *meals[slot];
        meal.setType(record->type());
        meal.setChildID(record->childID());
        meal.setCondition(record->condition());
        meal.setCount(record->count());
        meal.setRecordID(record->recordID());
    }
    return QVariant::fromValue(meals);
}
