#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The broadcast list.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWMessageViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWMessageViewController(QObject* parent = nullptr);

    bool propClassIsGraduation() const { return m_propClassIsGraduation; }
    void setPropClassIsGraduation(bool propClassIsGraduation) {
        m_propClassIsGraduation = propClassIsGraduation;
    }

private:
    bool m_propClassIsGraduation = false;
};
