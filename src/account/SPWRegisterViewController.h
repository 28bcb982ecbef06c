#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// Registration with an SMS code.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWRegisterViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWRegisterViewController(QObject* parent = nullptr);

    int userIdentify() const { return m_userIdentify; }
    void setUserIdentify(int userIdentify) { m_userIdentify = userIdentify; }

private:
    int m_userIdentify = 0;
};
