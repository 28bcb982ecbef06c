/*
 * Logs a user in. setupLogin keeps the credentials, reads the push registration id and builds the
 * user/login form. processData needs both a mapped SPWUserInfo and a token; only then does it save
 * the credentials, update the shared SPWSession and return the user. The completion override
 * announces the login before handing on to the base completion.
 */
#include "models/handlers/SPWLoginHandler.h"

#include "common/SPWAsync.h"
#include "common/SPWNotifications.h"
#include "common/SPWTools.h"
#include "common/SPWUtilities.h"
#include "models/SPWCityManager.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/PushService.h"

#include <QJsonObject>

namespace {
// Keys for the last successful credentials; the saved getters and the save methods use the same
// pair.
constexpr QLatin1StringView CellKey{"SPWLogin_CellNumber"};
constexpr QLatin1StringView PasswordKey{"SPWLogin_Password"};
} // namespace

void SPWLoginHandler::setupLogin(const std::optional<QString>& cell,
                                 const std::optional<QString>& password) {
    // Kept for processData, which saves them only after the reply yields a user and a token.
    m_cellNumber = cell;
    m_password = password;
    std::optional<QString> registration = PushService::instance().registrationID();
    // A missing id or the literal text "(null)" becomes the empty string, so registration holds a
    // value when dereferenced below.
    if (!registration || *registration == QLatin1String("(null)"))
        registration = QString();
    // Only a masked form of the password reaches the failure text.
    SPWRequestSetup(*this, QStringLiteral("user/login"))
        .valid(QStringLiteral("mobile"), cell)
        .password(QStringLiteral("password"), password)
        .value(QStringLiteral("device_type"), QStringLiteral("ios"))
        .value(QStringLiteral("registration_id"), *registration)
        .done(QStringLiteral("param wrong:cell:%1,pwd:%2")
                  .arg(SPWRequestSetup::describe(cell), SPWRequestSetup::masked(password)));
}

std::optional<QString> SPWLoginHandler::savedCellNumber() {
    return SPWTools::getUserString(CellKey);
}

std::optional<QString> SPWLoginHandler::savedPassword() {
    return SPWTools::getUserString(PasswordKey);
}

void SPWLoginHandler::saveCellNum(const std::optional<QString>& cell) {
    SPWTools::setUserInfoWithString(cell, CellKey);
}

void SPWLoginHandler::savePassword(const std::optional<QString>& password) {
    SPWTools::setUserInfoWithString(password, PasswordKey);
}

QVariant SPWLoginHandler::processData(const QJsonValue& response) {
    const QJsonValue data = dataOf(response);
    OptionalError mappingError;
    std::shared_ptr<SPWUserInfo> user = JsonModel::model<SPWUserInfo>(data, &mappingError);
    const QJsonValue token = data.toObject().value(QStringLiteral("token"));
    // A reply that maps but lacks a valid token is still invalid data, and mappingError may then
    // be empty.
    if (!user || !SPWUtilities::isValidString(token))
        return invalidData(response, mappingError);
    saveCellNum(m_cellNumber);
    savePassword(m_password);
    SPWSession* session = SPWSession::sharedInstance();
    session->updateLoginState(user->uid(), token.toString());
    session->updateUserInfo(user);
    // A director will soon pick the school's region: the table is asked for now (creating the
    // manager sends its request), so that it is usually there before a school form opens.
    if (Values::intValue(user->identity().value_or(QString())) == 0)
        SPWCityManager::sharedInstance();
    return QVariant::fromValue(user);
}

void SPWLoginHandler::callCompletionHanlderWithResponse(const QVariant& result,
                                                        const OptionalError& error) {
    SPWSession* session = SPWSession::sharedInstance();
    // Posted asynchronously before the base completion runs, and only when there is no error and
    // the session reports a login.
    if (!error && session->isLoggedIn())
        SPW_AsyncNotif(SPWUserDidLoginNotification, session, QVariantMap());
    SPWBaseHandler::callCompletionHanlderWithResponse(result, error);
}
