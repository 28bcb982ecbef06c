#pragma once

#include "account/SPWCodeFormViewController.h"
#include "widgets/SPWBlueButton.h"

// Registration with an SMS code under the identity chosen one screen earlier; a success signs
// the new user in and starts the onboarding of that identity. The number must be new.
class SPWRegisterViewController : public SPWCodeFormViewController {
    Q_OBJECT
public:
    explicit SPWRegisterViewController(QObject* parent = nullptr);

    // 0 director, 1 teacher, 2 parent.
    int userIdentify() const { return m_userIdentify; }
    void setUserIdentify(int userIdentify) { m_userIdentify = userIdentify; }

    SPWBlueButton* registerButton() const { return m_registerButton; }
    Button* loginButton() const { return m_loginButton; }

    void loginAction();
    void registerAction();

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    void registerUser();
    void login();

    int m_userIdentify = 0;
    QPointer<SPWBlueButton> m_registerButton;
    QPointer<Button> m_loginButton;
};
