#pragma once

#include "family/SPWPushViewController.h"

// The parent's push settings.
// Stands in until the screen itself is built.
class SPWParentPushViewController : public SPWPushViewController {
    Q_OBJECT
public:
    explicit SPWParentPushViewController(QObject* parent = nullptr);
};
