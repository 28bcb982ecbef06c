/*
 * Asks for one school's cookbook on a date, sent as whole seconds rounded down. processData hands
 * on the reply's data through jsonResult, except that an array yields an empty QVariant. The
 * refusal text names both values.
 */
#include "models/handlers/SPWCookBookHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWCookBookHandler::setupGetCookbook(const std::optional<QString>& schoolID,
                                          const std::optional<QDateTime>& date) {
    SPWRequestSetup(*this, QStringLiteral("school/GetCookbook"))
        .valid(QStringLiteral("schoolId"), schoolID)
        .secondsRoundedDown(QStringLiteral("date"), date)
        .done(QStringLiteral("schoolID wrong:%1,date:%2")
                  .arg(SPWRequestSetup::describe(schoolID), SPWRequestSetup::describe(date)));
}

QVariant SPWCookBookHandler::processData(const QJsonValue& response) {
    // The server answers an empty array for a day nobody filled in.
    const QJsonValue data = dataOf(response);
    // Any array counts as the empty day, even a non-empty one; objects and other kinds go on to
    // jsonResult.
    if (data.isArray())
        return QVariant();
    return jsonResult(data);
}
