#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The teacher's personal information.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWInputTeacherInfoViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWInputTeacherInfoViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

private:
    bool m_propChangeIdentify = false;
};
