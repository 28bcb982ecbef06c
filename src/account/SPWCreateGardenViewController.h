#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// School creation.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWCreateGardenViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWCreateGardenViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

private:
    bool m_propChangeIdentify = false;
};
