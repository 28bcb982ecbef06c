#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWTextField.h"

#include <QPointer>

class SPWAuthCode;
class SPWCountdown;

// A new password for a user who forgot it, proved by an SMS code to the registered number. A
// success returns to the login screen, where the user signs in with the new password.
//
// As in the registration, the code check here only spares a round trip (the reset carries the
// code to the server) and passes only for a code texted to the number now typed.
class SPWResetPWDViewController : public ViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    explicit SPWResetPWDViewController(QObject* parent = nullptr);

    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    SPWTextField* authCodeTextField() const { return m_authCodeTextField; }
    Button* authCodeButton() const { return m_authCodeButton; }
    SPWTextField* passwordTextField() const { return m_passwordTextField; }
    SPWTextField* authPasswordTextField() const { return m_authPasswordTextField; }
    SPWBlueButton* resetPasswordButton() const { return m_resetPasswordButton; }
    Button* showPasswordButton() const { return m_showPasswordButton; }
    SPWCountdown* countdown() const;
    // Whether a code is held for the number now typed.
    bool hasAuthCode() const;

    void authCodeAction();
    void showPasswordAction();
    void resetPasswordAction();

    // TextFieldDelegate
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;

private:
    // The first thing wrong with the form, in the order the user fills it, or the empty text.
    QString formProblem() const;
    void checkCellNumber();
    void resetPassword();

    QPointer<SPWTextField> m_phoneTextField;
    QPointer<SPWTextField> m_authCodeTextField;
    QPointer<Button> m_authCodeButton;
    QPointer<SPWTextField> m_passwordTextField;
    QPointer<Button> m_showPasswordButton;
    QPointer<SPWTextField> m_authPasswordTextField;
    QPointer<SPWBlueButton> m_resetPasswordButton;
    SPWAuthCode* m_authCode = nullptr;
};
