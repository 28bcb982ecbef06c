#pragma once

#include "widgets/SPWPlaceholderViewController.h"

// The welcome screen the app starts on. Until the automatic login is built it hands a restored
// user straight to the home of the user's identity; a first start stays here.
class SPWWelcomeViewController : public SPWPlaceholderViewController {
    Q_OBJECT
public:
    explicit SPWWelcomeViewController(QObject* parent = nullptr);

protected:
    void viewDidAppear(bool animated) override;

private:
    bool m_handedOver = false;
};
