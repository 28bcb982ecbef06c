#pragma once

#include "family/SPWPushViewController.h"

// The director's push settings.
// Stands in until the screen itself is built.
class SPWDirectorPushViewController : public SPWPushViewController {
    Q_OBJECT
public:
    explicit SPWDirectorPushViewController(QObject* parent = nullptr);
};
