#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// The parent's invitation-code entry.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWParentInputInviteCodeViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWParentInputInviteCodeViewController(QObject* parent = nullptr);

    OptionalString propChildId() const { return m_propChildId; }
    void setPropChildId(const OptionalString& propChildId) { m_propChildId = propChildId; }

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

private:
    OptionalString m_propChildId;
    bool m_propChangeIdentify = false;
};
