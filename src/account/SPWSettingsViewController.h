#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// Settings.
// Stands in until the screen itself is built.
class SPWSettingsViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWSettingsViewController(QObject* parent = nullptr);
};
