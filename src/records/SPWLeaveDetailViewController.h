#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// One leave request.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWLeaveDetailViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLeaveDetailViewController(QObject* parent = nullptr);

    OptionalString leaveId() const { return m_leaveId; }
    void setLeaveId(const OptionalString& leaveId) { m_leaveId = leaveId; }

private:
    OptionalString m_leaveId;
};
