/*
 * Sets up the phone-number change and hands on the reply's top-level "stateCode" instead of its
 * "data".
 */
#include "models/handlers/SPWChangeTelHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

#include <QJsonObject>

void SPWChangeTelHandler::setupChangeTelWithTel(const std::optional<QString>& cell,
                                                const std::optional<QString>& code,
                                                const std::optional<QString>& oldTel) {
    // A missing old number compares unequal, so sendOld is true for it, but optional() still gets
    // none. Only "no-need" is swapped for none here.
    const bool sendOld = oldTel != QLatin1String("no-need");
    SPWRequestSetup(*this, QStringLiteral("user/changeMobile"))
        .valid(QStringLiteral("mobile"), cell)
        .optional(QStringLiteral("code"), code)
        .optional(QStringLiteral("oldMobile"), sendOld ? oldTel : std::nullopt)
        .done(QStringLiteral("CellNumber wrong:%1").arg(SPWRequestSetup::describe(cell)));
}

QVariant SPWChangeTelHandler::processData(const QJsonValue& response) {
    // jsonResult() turns a missing or null "stateCode" into nothing.
    return jsonResult(response.toObject().value(QStringLiteral("stateCode")));
}
