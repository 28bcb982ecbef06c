/*
 * Checks shared by the invitation-code screens: the allowed code length, and the toast text chosen
 * for a failed request.
 */
#include "account/SPWInviteCodeCheck.h"

#include "models/handlers/SPWStateCode.h"

namespace SPWInviteCodeCheck {

bool hasCodeLength(const QString& code) {
    // Both ends are included: 8, 9 and 10 pass, while 7 and 11 fail.
    return code.size() >= 8 && code.size() <= 10;
}

QString failureMessage(int errorCode) {
    // Every other error code gets the network message.
    return errorCode == SPWStateCode::ParameterCheckFailed
               ? QStringLiteral("请检查您的邀请码")
               : QStringLiteral("请求失败，请检查您的网络");
}

} // namespace SPWInviteCodeCheck
