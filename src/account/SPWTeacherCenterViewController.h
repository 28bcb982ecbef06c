#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The teacher's centre.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWTeacherCenterViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWTeacherCenterViewController(QObject* parent = nullptr);

    bool propClassIsGraduation() const { return m_propClassIsGraduation; }
    void setPropClassIsGraduation(bool propClassIsGraduation) {
        m_propClassIsGraduation = propClassIsGraduation;
    }

private:
    bool m_propClassIsGraduation = false;
};
