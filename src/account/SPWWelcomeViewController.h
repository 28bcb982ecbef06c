#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The welcome screen the app starts on; it will log a restored user in again or hand over to the
// login screen. Stands in until the screen itself is built.
class SPWWelcomeViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWWelcomeViewController(QObject* parent = nullptr);
};
