/*
 * Fills two requests of the password reset: a check that a number is known, and the reset itself
 * with the number, SMS code and new password.
 */
#include "models/handlers/SPWResetPWDHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWResetPWDHandler::setupResetPWDwith(const std::optional<QString>& cell,
                                           const std::optional<QString>& code,
                                           const std::optional<QString>& password) {
    // The password is sent hashed and appears in the failure text only masked. An empty code fails
    // here, unlike registration, where only a missing one does.
    SPWRequestSetup(*this, QStringLiteral("user/resetPassword"))
        .valid(QStringLiteral("mobile"), cell)
        .valid(QStringLiteral("code"), code)
        .password(QStringLiteral("password"), password)
        .done(QStringLiteral("param wrong:cell:%1,pwd:%2,code:%3")
                  .arg(SPWRequestSetup::describe(cell), SPWRequestSetup::masked(password),
                       SPWRequestSetup::describe(code)));
}

// Needs only a non-empty number; the number is also the only value the failure text shows.
void SPWResetPWDHandler::setupCheckCellNumber(const std::optional<QString>& cell) {
    SPWRequestSetup(*this, QStringLiteral("School/DetectionMobile"))
        .valid(QStringLiteral("mobile"), cell)
        .done(QStringLiteral("param wrong:cell:%1").arg(SPWRequestSetup::describe(cell)));
}
