#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"
#include "widgets/SPWAuthCode.h"
#include "widgets/SPWTextField.h"

#include <QList>
#include <QPointer>

class SPWCountdown;
class SPWFormPage;

// A door screen whose form proves a phone number with an SMS code and sets a password on it
// (registration, password reset). It owns the steps those forms share: the number, code and
// password rows, the code request with its countdown, the password's show button, and the
// return key walking the fields. What each form sends, checks and says beyond that stays with it.
//
// The server proves the code (the form's request carries it with the number); the comparison
// here only spares a round trip: the typed code against the last code received, 0 before any.
class SPWCodeFormViewController : public ViewController, public TextFieldDelegate {
    Q_OBJECT
public:
    SPWTextField* phoneTextField() const { return m_phoneTextField; }
    SPWTextField* authCodeTextField() const { return m_authCodeTextField; }
    Button* authCodeButton() const { return m_authCodeButton; }
    SPWTextField* passwordTextField() const { return m_passwordTextField; }
    Button* showPasswordButton() const { return m_showPasswordButton; }
    SPWCountdown* countdown() const { return m_countdown; }
    // The last code received, 0 until one arrives (the server's codes have five digits).
    bool hasAuthCode() const { return m_iAuthCode != 0; }
    // Seconds left on the code button, 0 when idle.
    int timerCount() const;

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

    // The first thing wrong with the typed code, or the empty text.
    QString authCodeProblem() const;
    // A step stops at the first thing wrong: true, with `problem` shown, when there is one.
    bool refused(const QString& problem);
    // The form is about to be sent: the keyboard goes and the countdown stops.
    void endFormEditing();

    void checkCellNumber();
    // Has the code texted and keeps it; the button then counts down.
    void getAuthCode();
    // The countdown of the code button: 60 seconds from startTimer(), one timerOut() a second,
    // and stopTimer() at 0 or when the form is sent.
    void startTimer();
    void timerOut();
    void stopTimer();

private:
    SPWAuthCode::Registered m_registered;
    QPointer<SPWTextField> m_phoneTextField;
    QPointer<SPWTextField> m_authCodeTextField;
    QPointer<Button> m_authCodeButton;
    QPointer<SPWTextField> m_passwordTextField;
    QPointer<Button> m_showPasswordButton;
    SPWCountdown* m_countdown = nullptr;
    qint64 m_iAuthCode = 0;
};
