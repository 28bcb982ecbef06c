#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// The child form.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWInputChildInfoViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWInputChildInfoViewController(QObject* parent = nullptr);

    OptionalString childId() const { return m_childId; }
    void setChildId(const OptionalString& childId) { m_childId = childId; }

    OptionalString propStatus() const { return m_propStatus; }
    void setPropStatus(const OptionalString& propStatus) { m_propStatus = propStatus; }

    bool isCurrent() const { return m_isCurrent; }
    void setIsCurrent(bool isCurrent) { m_isCurrent = isCurrent; }

    OptionalString propParentId() const { return m_propParentId; }
    void setPropParentId(const OptionalString& propParentId) { m_propParentId = propParentId; }

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

private:
    OptionalString m_childId;
    OptionalString m_propStatus;
    bool m_isCurrent = false;
    OptionalString m_propParentId;
    bool m_propChangeIdentify = false;
};
