#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// A child's leave history.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWLeaveRecordViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLeaveRecordViewController(QObject* parent = nullptr);

    OptionalString childId() const { return m_childId; }
    void setChildId(const OptionalString& childId) { m_childId = childId; }

private:
    OptionalString m_childId;
};
