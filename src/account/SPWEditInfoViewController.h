#pragma once

#include "models/SPWSchoolInfo.h"
#include "widgets/SPWPlaceholderViewController.h"

// The director's and teacher's personal information.
// Stands in until the screen itself is built; keeps what its openers hand it.
class SPWEditInfoViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWEditInfoViewController(QObject* parent = nullptr);

    std::shared_ptr<SPWSchoolInfo> schoolInfo() const { return m_schoolInfo; }
    void setSchoolInfo(const std::shared_ptr<SPWSchoolInfo>& schoolInfo) {
        m_schoolInfo = schoolInfo;
    }

private:
    std::shared_ptr<SPWSchoolInfo> m_schoolInfo;
};
