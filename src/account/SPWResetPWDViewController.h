#pragma once

#include "account/SPWCodeFormViewController.h"
#include "widgets/SPWBlueButton.h"

// A new password for a user who forgot it, proved by an SMS code to the registered number. A
// success returns to the login screen, where the user signs in with the new password.
class SPWResetPWDViewController : public SPWCodeFormViewController {
    Q_OBJECT
public:
    explicit SPWResetPWDViewController(QObject* parent = nullptr);

    SPWTextField* authPasswordTextField() const { return m_authPasswordTextField; }
    SPWBlueButton* resetPasswordButton() const { return m_resetPasswordButton; }

    void resetPasswordAction();

protected:
    QWidget* createView() override;
    QList<TextField*> formFields() const override;
    void viewDidLoad() override;

private:
    // The first thing wrong with the form, in the order the user fills it, or the empty text.
    QString formProblem() const;
    void resetPassword();

    QPointer<SPWTextField> m_authPasswordTextField;
    QPointer<SPWBlueButton> m_resetPasswordButton;
};
