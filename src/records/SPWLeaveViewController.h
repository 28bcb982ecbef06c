#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// The parent's leave form.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWLeaveViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLeaveViewController(QObject* parent = nullptr);

    OptionalString childStatus() const { return m_childStatus; }
    void setChildStatus(const OptionalString& childStatus) { m_childStatus = childStatus; }

private:
    OptionalString m_childStatus;
};
