/*
 * Sends the school form under the creation endpoint's keys, with isOpen always included. On
 * success it writes the returned school id and the director's contacts into the session's user and
 * then hands the id on. processData reads the properties when the reply arrives, not when the
 * request was built, so a property changed between setup and reply changes what is stored on the
 * user.
 */
#include "models/handlers/SPWCreateSchoolHandler.h"

#include "common/SPWUtilities.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"

void SPWCreateSchoolHandler::setupCreateSchool() {
    // Keys as this endpoint spells them: "PhoneNum" capitalised, cityID as "cityId", and the bus
    // fields as "schoolBusManagerName" and "schoolBusManagerPhone".
    SPWRequestSetup(*this, QStringLiteral("school/CreateSchoolInfo"))
        .flag(QStringLiteral("isOpen"), m_isOpen)
        .optional(QStringLiteral("schoolName"), m_schoolName)
        .optional(QStringLiteral("phoneAreaCode"), m_phoneAreaCode)
        .optional(QStringLiteral("PhoneNum"), m_phoneNum)
        .optional(QStringLiteral("directorName"), m_directorName)
        .optional(QStringLiteral("directorPhone"), m_directorPhone)
        .optional(QStringLiteral("financialName"), m_financialName)
        .optional(QStringLiteral("financialPhone"), m_financialPhone)
        .optional(QStringLiteral("doctorName"), m_doctorName)
        .optional(QStringLiteral("doctorPhone"), m_doctorPhone)
        .optional(QStringLiteral("address"), m_address)
        .optional(QStringLiteral("provinceId"), m_provinceId)
        .optional(QStringLiteral("cityId"), m_cityID)
        .optional(QStringLiteral("areaId"), m_areaId)
        .optional(QStringLiteral("schoolBusManagerName"), m_busName)
        .optional(QStringLiteral("schoolBusManagerPhone"), m_busPhone)
        .done(QString());
}

QVariant SPWCreateSchoolHandler::processData(const QJsonValue& response) {
    // Without an id the user keeps the school it had: a missing id never becomes one.
    const std::optional<QString> schoolId = idFromData(response, QStringLiteral("schoolId"));
    if (!schoolId)
        return invalidData(response);
    SPWSession* session = SPWSession::sharedInstance();
    // Without a session user the id is still returned; nothing is stored.
    if (std::shared_ptr<SPWUserInfo> user = sessionUserToUpdate()) {
        // The school id is always replaced, since a reply without one has already been turned away
        // above.
        user->setSchoolID(schoolId);
        // A field that fails isValidString leaves the user's stored value as it was.
        if (SPWUtilities::isValidString(m_directorName))
            user->setName(m_directorName);
        if (SPWUtilities::isValidString(m_busName))
            user->setSchoolBusManagerName(m_busName);
        if (SPWUtilities::isValidString(m_busPhone))
            user->setSchoolBusManagerPhone(m_busPhone);
        // The user's contact number is the director's own phone, never the school's telephone.
        if (SPWUtilities::isValidString(m_directorPhone))
            user->setCellNumber(m_directorPhone);
        session->updateUserInfo(user);
    }
    // The result is the school id as a JSON string, passed through jsonResult.
    return jsonResult(QJsonValue(*schoolId));
}
