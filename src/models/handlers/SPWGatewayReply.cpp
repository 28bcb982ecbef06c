/*
 * Checks the envelope first and the "url" field second. address is written only for
 * Outcome::Address, so it keeps its earlier value for both other outcomes.
 */
#include "models/handlers/SPWGatewayReply.h"

#include "models/handlers/SPWBaseHandler.h"
#include "platform/foundation/Values.h"

#include <QJsonObject>

SPWGatewayReply::Outcome SPWGatewayReply::read(const QJsonValue& cleaned, QString* address) {
    if (!SPWBaseHandler::isRequestSuccessForResponse(cleaned))
        return Outcome::Refused;
    const QJsonValue url = cleaned.toObject().value(QStringLiteral("url"));
    if (!Values::isValidString(url) || !SPWBaseHandler::isUsableAPIAddress(url.toString()))
        return Outcome::WrongAddress;
    *address = url.toString();
    return Outcome::Address;
}
