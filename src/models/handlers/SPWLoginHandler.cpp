#include "models/handlers/SPWLoginHandler.h"

#include "common/SPWAsync.h"
#include "common/SPWTools.h"
#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/PushService.h"

#include <QJsonObject>

namespace {
const QString CellKey = QStringLiteral("SPWLogin_CellNumber");
const QString PasswordKey = QStringLiteral("SPWLogin_Password");

// The typed password never appears in a message or a log line; only its absence does.
QString maskedPassword(const std::optional<QString>& password) {
    if (!password)
        return QStringLiteral("(null)");
    return password->isEmpty() ? QString() : QStringLiteral("******");
}
} // namespace

void SPWLoginHandler::setupLogin(const std::optional<QString>& cell,
                                 const std::optional<QString>& password) {
    m_cellNumber = cell;
    m_password = password;
    if (!SPWUtilities::isValidString(cell) || !SPWUtilities::isValidString(password)) {
        const QString message = QStringLiteral("param wrong:cell:%1,pwd:%2")
                                    .arg(Values::describe(cell), maskedPassword(password));
        SPWLogError(message);
        setError(SPW_invalidArgumentErrorWithLocalizedMSG(message));
        return;
    }
    std::optional<QString> registration = PushService::instance().registrationID();
    if (!registration || registration->isEmpty() || *registration == QLatin1String("(null)"))
        registration = QString();
    setPath(QStringLiteral("user/login"));
    setParams(QVariantMap{
        {QStringLiteral("mobile"), *cell},
        {QStringLiteral("password"), *SPWUtilities::md5HashOfStr(password)},
        {QStringLiteral("device_type"), QStringLiteral("ios")},
        {QStringLiteral("registration_id"), *registration},
    });
}

std::shared_ptr<HttpTask> SPWLoginHandler::createTaskWithURL(const QString& url,
                                                             const QVariantMap& params,
                                                             HttpClient::Success success,
                                                             HttpClient::Failure failure) {
    return postTask(url, params, std::move(success), std::move(failure));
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
    const QJsonValue data = response.toObject().value(QStringLiteral("data"));
    OptionalError mappingError;
    std::shared_ptr<SPWUserInfo> user = JsonModel::model<SPWUserInfo>(data, &mappingError);
    const QJsonValue token = data.toObject().value(QStringLiteral("token"));
    if (!user || !SPWUtilities::isValidString(token)) {
        if (mappingError)
            SPWLogError(mappingError->description());
        setError(SPW_invalidresponseData());
        return jsonResult(response);
    }
    saveCellNum(m_cellNumber);
    savePassword(m_password);
    SPWSession* session = SPWSession::sharedInstance();
    session->updateLoginState(user->uid(), token.toString());
    session->updateUserInfo(user);
    if (Values::intValue(user->identity().value_or(QString())) == 0) {
        // A director's login warms the region list here once the region cache exists
        // (SPWCityManager::sharedInstance() starts its request on creation).
    }
    return QVariant::fromValue(user);
}

void SPWLoginHandler::callCompletionHanlderWithResponse(const QVariant& result,
                                                        const OptionalError& error) {
    SPWSession* session = SPWSession::sharedInstance();
    if (!error && session->isLoggedIn())
        SPW_AsyncNotif(QStringLiteral("SPWNotificationUserDidLogin"), session, QVariantMap());
    SPWBaseHandler::callCompletionHanlderWithResponse(result, error);
}
