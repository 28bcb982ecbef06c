#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The school introduction.
// Stands in until the screen itself is built.
class SPWSchoolIntroViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWSchoolIntroViewController(QObject* parent = nullptr);
};
