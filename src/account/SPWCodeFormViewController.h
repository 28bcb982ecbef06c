#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWAuthCode.h"
#include "widgets/SPWTextField.h"

#include <QList>
#include <QPointer>

class SPWFormPage;

// A door screen whose form proves a phone number with an SMS code and sets a password on it
// (registration, password reset). It owns the steps those forms share: the number, code and
// password rows, the code request with its countdown, the password's show button, and the
// return key walking the fields. What each form sends, checks and says beyond that stays with it.
//
// The server proves the code (the form's request carries it); the comparison here only spares a
// round trip. It passes only against a code issued for the number now in the phone field: no
// code before one was issued, and none once the number has been edited.
class SPWCodeFormViewController : public ViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    SPWTextField* authCodeTextField() const { return m_authCodeTextField; }
    Button* authCodeButton() const { return m_authCodeButton; }
    SPWTextField* passwordTextField() const { return m_passwordTextField; }
    Button* showPasswordButton() const { return m_showPasswordButton; }
    SPWCountdown* countdown() const;
    // Whether a code is held for the number now typed.
    bool hasAuthCode() const;

    void authCodeAction();
    void showPasswordAction();

    // What is wrong with a new password, or the empty text: "请输入密码" or "密码格式不正确".
    static QString passwordProblem(const QString& password);

    // TextFieldDelegate
    void didBeginEditing(TextField* field) override;
    bool shouldReturn(TextField* field) override;

protected:
    // `registered`: whether the number must already have an account before it gets a code.
    explicit SPWCodeFormViewController(SPWAuthCode::Registered registered,
                                       QObject* parent = nullptr);

    // The phone row, the code row and the password row with its show button, on the card the
    // page has open.
    void addCodeFormRows(SPWFormPage& page, const QString& phonePlaceholder,
                         const QString& passwordPlaceholder);
    // The fields in the order the return key walks them; a form with more rows adds its own.
    virtual QList<TextField*> formFields() const;
    void viewDidLoad() override;

    SPWAuthCode* authCode() const { return m_authCode; }
    // The form is about to be sent: the keyboard goes and the countdown stops.
    void endFormEditing();

private:
    void checkCellNumber();

    SPWAuthCode::Registered m_registered;
    QPointer<SPWTextField> m_phoneTextField;
    QPointer<SPWTextField> m_authCodeTextField;
    QPointer<Button> m_authCodeButton;
    QPointer<SPWTextField> m_passwordTextField;
    QPointer<Button> m_showPasswordButton;
    SPWAuthCode* m_authCode = nullptr;
};
