#pragma once

#include "platform/ui/ViewController.h"

// The screen the app starts on. It signs a restored user in again with the saved phone number
// and password, or, on a first start, marks the welcome as seen and hands over to the login.
class SPWWelcomeViewController : public ViewController {
    Q_OBJECT
public:
    explicit SPWWelcomeViewController(QObject* parent = nullptr);

    // Marks the welcome as passed and shows the login navigation.
    void enterAction();
    // The automatic login with the saved credentials.
    void login();

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    void start();
};
