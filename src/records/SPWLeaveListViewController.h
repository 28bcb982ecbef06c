#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// A class's leave requests.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWLeaveListViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLeaveListViewController(QObject* parent = nullptr);

    OptionalString classId() const { return m_classId; }
    void setClassId(const OptionalString& classId) { m_classId = classId; }

private:
    OptionalString m_classId;
};
