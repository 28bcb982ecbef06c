/*
 * Declares the user model. Each field is an optional text with a getter and a setter named in its
 * SPW_PROPERTY line, except headIcon, which is declared through SPW_ADDRESS_PROPERTY. jsonFields()
 * ties the fields to their JSON keys, and copy() gives a separate instance to edit instead of the
 * shared one.
 */
#pragma once

#include "platform/foundation/JsonModel.h"

#include <QMetaType>

// The logged-in user as the server describes it. Archived with the session; screens write into
// the shared instance they were handed.
class SPWUserInfo {
    SPW_PROPERTY(OptionalString, uid, setUid)
    SPW_ADDRESS_PROPERTY(headIcon, setHeadIcon)
    SPW_PROPERTY(OptionalString, identity, setIdentity)
    SPW_PROPERTY(OptionalString, cellNumber, setCellNumber)
    SPW_PROPERTY(OptionalString, name, setName)
    SPW_PROPERTY(OptionalString, mobile, setMobile)
    SPW_PROPERTY(OptionalString, address, setAddress)
    SPW_PROPERTY(OptionalString, gender, setGender)
    SPW_PROPERTY(OptionalString, cityID, setCityID)
    SPW_PROPERTY(OptionalString, provinceiD, setProvinceiD)
    SPW_PROPERTY(OptionalString, schoolID, setSchoolID)
    SPW_PROPERTY(OptionalString, schoolName, setSchoolName)
    SPW_PROPERTY(OptionalString, classID, setClassID)
    SPW_PROPERTY(OptionalString, className, setClassName)
    SPW_PROPERTY(OptionalString, jobID, setJobID)
    SPW_PROPERTY(OptionalString, job, setJob)
    SPW_PROPERTY(OptionalString, nowChildID, setNowChildID)
    SPW_PROPERTY(OptionalString, auditStatus, setAuditStatus)
    SPW_PROPERTY(OptionalString, isOpen, setIsOpen)
    SPW_PROPERTY(OptionalString, schoolBusManagerName, setSchoolBusManagerName)
    SPW_PROPERTY(OptionalString, schoolBusManagerPhone, setSchoolBusManagerPhone)

public:
    static constexpr const char* modelName = "SPWUserInfo";
    static const QList<JsonModel::Field<SPWUserInfo>>& jsonFields();

    // Returns a new object built with the copy constructor, not a second pointer to this one, so
    // replacing the copy's fields leaves this instance's own members as they were.
    std::shared_ptr<SPWUserInfo> copy() const { return std::make_shared<SPWUserInfo>(*this); }
};

// Registers the shared pointer with Qt's meta-type system, so that a user can travel inside a
// QVariant the way request results do.
Q_DECLARE_METATYPE(std::shared_ptr<SPWUserInfo>)
