/*
 * Fills the code request in two forms on the same path, with or without the number being replaced,
 * and hands on the code the reply carries.
 */
#include "models/handlers/SPWSMSVerifyCodeHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWSMSVerifyCodeHandler::setupGetVerifyCode(const std::optional<QString>& cell) {
    SPWRequestSetup(*this, QStringLiteral("user/randomCode"))
        .valid(QStringLiteral("mobile"), cell)
        .done(QStringLiteral("CellNumber wrong:%1").arg(SPWRequestSetup::describe(cell)));
}

void SPWSMSVerifyCodeHandler::SetupGetVerifyCode(const std::optional<QString>& cell,
                                                 const std::optional<QString>& oldMobile) {
    // oldMobile is sent whenever it is set, an empty text included, and it never fails the setup;
    // only the new number is checked.
    SPWRequestSetup(*this, QStringLiteral("user/randomCode"))
        .valid(QStringLiteral("mobile"), cell)
        .optional(QStringLiteral("oldMobile"), oldMobile)
        .done(QStringLiteral("CellNumber wrong:%1").arg(SPWRequestSetup::describe(cell)));
}

QVariant SPWSMSVerifyCodeHandler::processData(const QJsonValue& response) {
    // The code is read from the reply under the "code" key.
    return valueFromData(response, QStringLiteral("code"));
}
