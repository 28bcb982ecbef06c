#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// A child's parents.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWParentListViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWParentListViewController(QObject* parent = nullptr);

    OptionalString childId() const { return m_childId; }
    void setChildId(const OptionalString& childId) { m_childId = childId; }

    OptionalString childName() const { return m_childName; }
    void setChildName(const OptionalString& childName) { m_childName = childName; }

private:
    OptionalString m_childId;
    OptionalString m_childName;
};
