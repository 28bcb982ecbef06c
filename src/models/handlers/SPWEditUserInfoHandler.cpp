/*
 * Sends the user's edited details to the createUserInfo path and, in processData, copies each set
 * property onto the session's user. Both setups share one builder, and withPlace adds schoolId,
 * classId and jobId. processData copies those place fields whenever they are set, even after
 * setupEditInfoWithUID, which did not send them.
 */
#include "models/handlers/SPWEditUserInfoHandler.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWEditUserInfoHandler::setupEditInfoWithUID(const std::optional<QString>& uid) {
    setup(uid, false);
}

void SPWEditUserInfoHandler::setupUpdateInfoWithUID(const std::optional<QString>& uid) {
    setup(uid, true);
}

void SPWEditUserInfoHandler::setup(const std::optional<QString>& uid, bool withPlace) {
    SPWRequestSetup setup(*this, QStringLiteral("user/createUserInfo"));
    setup.valid(QStringLiteral("uid"), uid)
        .optional(QStringLiteral("userName"), m_userName)
        .optional(QStringLiteral("headIcon"), m_headIcon)
        .optional(QStringLiteral("cityId"), m_cityID)
        .optional(QStringLiteral("provinceId"), m_provinceID)
        .optional(QStringLiteral("address"), m_address)
        .optional(QStringLiteral("gender"), m_gender)
        .optional(QStringLiteral("telephone"), m_telephone);
    if (withPlace)
        setup.optional(QStringLiteral("schoolId"), m_schoolID)
            .optional(QStringLiteral("classId"), m_classID)
            .optional(QStringLiteral("jobId"), m_jobID);
    setup.done(QStringLiteral("param wrong:uid:%1").arg(SPWRequestSetup::describe(uid)));
}

QVariant SPWEditUserInfoHandler::processData(const QJsonValue& response) {
    if (std::shared_ptr<SPWUserInfo> user = sessionUserToUpdate()) {
        // Each test is "set", not "valid": an empty but set string overwrites the user's value,
        // unlike the isValidString checks of the school creation.
        if (m_userName)
            user->setName(m_userName);
        // headIcon is sent as text but stored on the user as a QUrl built from that text.
        if (m_headIcon)
            user->setHeadIcon(QUrl(*m_headIcon));
        if (m_cityID)
            user->setCityID(m_cityID);
        if (m_provinceID)
            user->setProvinceiD(m_provinceID);
        if (m_address)
            user->setAddress(m_address);
        if (m_schoolID)
            user->setSchoolID(m_schoolID);
        if (m_classID)
            user->setClassID(m_classID);
        if (m_jobID)
            user->setJobID(m_jobID);
        if (m_gender)
            user->setGender(m_gender);
        // telephone is stored as the user's cell number.
        if (m_telephone)
            user->setCellNumber(m_telephone);
    }
    // The base result is returned whether or not a session user was updated.
    return SPWBaseHandler::processData(response);
}
