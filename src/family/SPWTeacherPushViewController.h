#pragma once

#include "family/SPWPushViewController.h"

// The teacher's push settings.
// Stands in until the screen itself is built.
class SPWTeacherPushViewController : public SPWPushViewController {
    Q_OBJECT
public:
    explicit SPWTeacherPushViewController(QObject* parent = nullptr);
};
