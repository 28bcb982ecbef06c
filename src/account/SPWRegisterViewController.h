#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

class SPWAuthCode;
class SPWCountdown;

// Registration with an SMS code under the identity chosen one screen earlier; a success signs
// the new user in and starts the onboarding of that identity.
//
// The server proves the code (the registration carries it); the comparison here only spares a
// round trip. It passes only against a code issued for the number now in the phone field: no
// code before one was issued, and none once the number has been edited.
class SPWRegisterViewController : public ViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWRegisterViewController(QObject* parent = nullptr);

    // 0 director, 1 teacher, 2 parent.
    int userIdentify() const { return m_userIdentify; }
    void setUserIdentify(int userIdentify) { m_userIdentify = userIdentify; }

    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    SPWTextField* authCodeTextField() const { return m_authCodeTextField; }
    Button* authCodeButton() const { return m_authCodeButton; }
    SPWTextField* passwordTextField() const { return m_passwordTextField; }
    SPWBlueButton* registerButton() const { return m_registerButton; }
    Button* showPasswordButton() const { return m_showPasswordButton; }
    Button* loginButton() const { return m_loginButton; }
    SPWCountdown* countdown() const;
    // Whether a code is held for the number now typed.
    bool hasAuthCode() const;

    void loginAction();
    void showPasswordAction();
    void authCodeAction();
    void registerAction();

    // TextFieldDelegate
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    void checkCellNumber();
    void registerUser();
    void login();

    int m_userIdentify = 0;
    QPointer<SPWTextField> m_phoneTextField;
    QPointer<SPWTextField> m_authCodeTextField;
    QPointer<Button> m_authCodeButton;
    QPointer<SPWTextField> m_passwordTextField;
    QPointer<Button> m_showPasswordButton;
    QPointer<SPWBlueButton> m_registerButton;
    QPointer<Button> m_loginButton;
    SPWAuthCode* m_authCode = nullptr;
};
