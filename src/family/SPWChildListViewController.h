#pragma once

#include "platform/foundation/JsonModel.h"
#include "widgets/SPWPlaceholderViewController.h"

// The parent's children.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWChildListViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWChildListViewController(QObject* parent = nullptr);

    bool haveEditLimit() const { return m_haveEditLimit; }
    void setHaveEditLimit(bool haveEditLimit) { m_haveEditLimit = haveEditLimit; }

    OptionalString propParentId() const { return m_propParentId; }
    void setPropParentId(const OptionalString& propParentId) { m_propParentId = propParentId; }

private:
    bool m_haveEditLimit = false;
    OptionalString m_propParentId;
};
