/*
 * Builds the registration request and reads the new user's id from the reply. The setup checks the
 * number, code, password and identity together and sends the password only as its MD5 hash.
 * processData() then hands on the uid or marks the reply as invalid data.
 */
#include "models/handlers/SPWRegisterHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

#include <QJsonObject>

void SPWRegisterHandler::setupRegisterWithCellNumber(const std::optional<QString>& cell,
                                                     const std::optional<QString>& code,
                                                     const std::optional<QString>& password,
                                                     int identity) {
    // The identity must be 0 or more, so -1 fails the setup. The failure text shows the password
    // only through masked(), so a refused registration never logs what was typed.
    SPWRequestSetup(*this, QStringLiteral("user/reg"))
        .valid(QStringLiteral("mobile"), cell)
        .require(code.has_value()) // an empty code is the server's to judge
        .optional(QStringLiteral("code"), code)
        .password(QStringLiteral("password"), password)
        .require(identity >= 0)
        .value(QStringLiteral("identity"), identity)
        .done(QStringLiteral("param wrong:cell:%1,code:%2,pwd:%3,identity:%4")
                  .arg(SPWRequestSetup::describe(cell), SPWRequestSetup::describe(code),
                       SPWRequestSetup::masked(password), QString::number(identity)));
}

QVariant SPWRegisterHandler::processData(const QJsonValue& response) {
    const QJsonValue uid = dataOf(response).toObject().value(QStringLiteral("uid"));
    // A missing uid, or one whose integer value is below 1, makes the reply invalid data rather
    // than a result: 0 or -3 is refused, 1 is accepted.
    if (uid.isUndefined() || Values::integerValue(uid) < 1)
        return invalidData(response);
    return jsonResult(uid);
}
