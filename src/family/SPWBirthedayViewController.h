#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The class birthdays.
// Stands in until the screen itself is built.
class SPWBirthedayViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWBirthedayViewController(QObject* parent = nullptr);
};
