#include "models/handlers/SPWCookBookHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWCookBookHandler::setupGetCookbook(const std::optional<QString>& schoolID,
                                          const std::optional<QDateTime>& date) {
    // A date reads as the phone describes one: in UTC with its offset.
    const QString dateText =
        date && date->isValid()
            ? date->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss '+0000'"))
            : Values::describe(std::nullopt);
    SPWRequestSetup(*this, QStringLiteral("school/GetCookbook"))
        .valid(QStringLiteral("schoolId"), schoolID)
        .seconds(QStringLiteral("date"), date)
        .done(
            QStringLiteral("schoolID wrong:%1,date:%2").arg(Values::describe(schoolID), dateText));
}

QVariant SPWCookBookHandler::processData(const QJsonValue& response) {
    // The server answers an empty array for a day nobody filled in.
    const QJsonValue data = dataOf(response);
    if (data.isArray())
        return QVariant();
    return jsonResult(data);
}
