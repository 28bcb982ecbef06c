/*
 * Builds the school edit request. uid and schoolId go through valid() and the form fields through
 * optional(); the refusal text names only the two ids.
 */
#include "models/handlers/SPWEditSchoolHandler.h"

#include "models/handlers/SPWRequestSetup.h"
#include "platform/foundation/Values.h"

void SPWEditSchoolHandler::setupEditSchoolWithuid(const std::optional<QString>& uid,
                                                  const std::optional<QString>& schoolID) {
    // Keys used here: the name as "Name", cityID as "city" and phoneNumber as "PhoneNum". Unlike
    // the creation request, there are no director or bus fields.
    SPWRequestSetup(*this, QStringLiteral("school/EditSchoolInfo"))
        .valid(QStringLiteral("uid"), uid)
        .valid(QStringLiteral("schoolId"), schoolID)
        .optional(QStringLiteral("Name"), m_schoolName)
        .optional(QStringLiteral("address"), m_address)
        .optional(QStringLiteral("provinceId"), m_provinceID)
        .optional(QStringLiteral("city"), m_cityID)
        .optional(QStringLiteral("phoneAreaCode"), m_phoneAreaCode)
        .optional(QStringLiteral("PhoneNum"), m_phoneNumber)
        .optional(QStringLiteral("financialName"), m_financialName)
        .optional(QStringLiteral("financialPhone"), m_financialPhone)
        .optional(QStringLiteral("doctorName"), m_doctorName)
        .optional(QStringLiteral("doctorPhone"), m_doctorPhone)
        .done(QStringLiteral("param wrong:uid:%1,schoolID:%2")
                  .arg(SPWRequestSetup::describe(uid), SPWRequestSetup::describe(schoolID)));
}
