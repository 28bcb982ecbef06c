#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The push settings shared by the three identities.
// Stands in until the screen itself is built.
class SPWPushViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWPushViewController(QObject* parent = nullptr);
};
