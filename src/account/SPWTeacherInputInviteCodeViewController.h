#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The teacher's invitation-code entry.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWTeacherInputInviteCodeViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWTeacherInputInviteCodeViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

private:
    bool m_propChangeIdentify = false;
};
