#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The parent's personal information, storyboard identifier "TestVC".
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWInputParentInfoViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWInputParentInfoViewController(QObject* parent = nullptr);

    bool propChangeIdentify() const { return m_propChangeIdentify; }
    void setPropChangeIdentify(bool propChangeIdentify) {
        m_propChangeIdentify = propChangeIdentify;
    }

    bool isParentsInfoView() const { return m_isParentsInfoView; }
    void setIsParentsInfoView(bool isParentsInfoView) { m_isParentsInfoView = isParentsInfoView; }

private:
    bool m_propChangeIdentify = false;
    bool m_isParentsInfoView = false;
};
