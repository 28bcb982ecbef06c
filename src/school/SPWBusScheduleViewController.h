#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// The school-bus schedule, created in code.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWBusScheduleViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWBusScheduleViewController(QObject* parent = nullptr);

    OptionalString schoolID() const { return m_schoolID; }
    void setSchoolID(const OptionalString& schoolID) { m_schoolID = schoolID; }

private:
    OptionalString m_schoolID;
};
