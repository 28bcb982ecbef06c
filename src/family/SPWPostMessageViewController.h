#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The broadcast composer.
// Stands in until the screen itself is built.
class SPWPostMessageViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWPostMessageViewController(QObject* parent = nullptr);
};
