/*
 * Lists how each user field is read and written as JSON, built once on the first call and shared
 * after that. Each entry but one carries two names. They differ for cellNumber against telephone
 * and for the ID fields against their Id spellings, such as provinceiD against provinceId.
 */
#include "models/SPWUserInfo.h"

const QList<JsonModel::Field<SPWUserInfo>>& SPWUserInfo::jsonFields() {
    using namespace JsonModel;
    using U = SPWUserInfo;
    // headIcon goes through urlAddress instead of text. isOpen goes through archivedOnly with a
    // single name, unlike every other field, which carries a second key.
    static const QList<Field<U>> fields{
        text<U>("uid", "uid", &U::m_uid),
        urlAddress<U>("headIcon", "headIcon", &U::m_headIcon),
        text<U>("identity", "identity", &U::m_identity),
        text<U>("cellNumber", "telephone", &U::m_cellNumber),
        text<U>("name", "name", &U::m_name),
        text<U>("mobile", "mobile", &U::m_mobile),
        text<U>("address", "address", &U::m_address),
        text<U>("gender", "gender", &U::m_gender),
        text<U>("cityID", "cityId", &U::m_cityID),
        text<U>("provinceiD", "provinceId", &U::m_provinceiD),
        text<U>("schoolID", "schoolId", &U::m_schoolID),
        text<U>("schoolName", "schoolName", &U::m_schoolName),
        text<U>("classID", "classId", &U::m_classID),
        text<U>("className", "className", &U::m_className),
        text<U>("jobID", "jobId", &U::m_jobID),
        text<U>("job", "job", &U::m_job),
        text<U>("nowChildID", "nowChildId", &U::m_nowChildID),
        text<U>("auditStatus", "auditStatus", &U::m_auditStatus),
        archivedOnly<U>("isOpen", &U::m_isOpen),
        text<U>("schoolBusManagerName", "schoolBusManagerName", &U::m_schoolBusManagerName),
        text<U>("schoolBusManagerPhone", "schoolBusManagerPhone", &U::m_schoolBusManagerPhone),
    };
    return fields;
}
