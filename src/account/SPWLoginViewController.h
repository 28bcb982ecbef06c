#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The login screen, first screen of the login navigation.
// Stands in until the screen itself is built.
class SPWLoginViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWLoginViewController(QObject* parent = nullptr);
};
