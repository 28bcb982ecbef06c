#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>

class Button;
class SPWBingdingTextField;
class SPWCountdown;
class SPWInsetsLabel;
class TextField;
class ViewController;
struct Notification;

// The phone binding form. Step 1 shows the bound number and proves it with a code texted to it;
// "下一步" turns the form into step 2, where the user types the new number, which must not be
// registered yet, and proves it with a code texted to it; "完成" binds it, signs the user out
// and opens the login screen.
//
// Each step needs a code issued for that step's number (m_iOldTelCode, kept with the number it
// was texted to): the step change forgets the first code, and editing the new number forgets its
// code and its check, so the binding is sent only for a number the server has called free and
// then texted. A reply for a step or number the form has left changes nothing.
class SPWBingdingTelView : public QWidget {
    Q_OBJECT
public:
    enum class Step { VerifyCurrent, BindNew };

    // `screen` is the screen the form fills: its requests show their progress and toasts there,
    // and a reply that comes after the screen closed changes nothing.
    SPWBingdingTelView(const QRectF& frame, ViewController* screen, QWidget* parent = nullptr);
    ~SPWBingdingTelView() override;

    Step step() const { return m_step; }
    SPWInsetsLabel* bingdingLabel() const { return m_pBingdingLb; }
    SPWBingdingTextField* newTelTextField() const { return m_pNewTelTF; }
    SPWBingdingTextField* codeTextField() const { return m_pTelTF; }
    Button* getCodeButton() const { return m_pGetCodeBtn; }
    Button* nextStepButton() const { return m_pNextStepBtn; }
    QWidget* clearView() const { return m_pClearView; }
    SPWCountdown* countdown() const;
    // The number the form was built with: the logged-in user's.
    QString userPhone() const { return m_pUserPhone; }
    // Whether the server called the new number registered.
    bool isNewTelUseable() const { return m_bNewTelUseable; }
    // Whether a code is held for the number of the step the form is in.
    bool hasCodeForStep() const;

    // The actions of the form's controls.
    void GetTelCode();
    void NextStep();
    void FinishiBingdingTel();
    void HiddenKeyBoard();
    // Offered for a size limit the form does not set: the feedback's count
    // (SPWTextSize::charSize).
    static int GetStringCharSize(const QString& text);

    // The 60-second countdown on the code button: startTimer() when a code came, one timerOut()
    // a second, stopTimer() at 0 or when the step changes.
    void startTimer();
    void timerOut();
    void stopTimer();

private:
    void SetupSubviews();
    SPWBingdingTextField* makeField(const QString& placeholder, int top);
    QWidget* makeLine(int top);
    void TextChanged(TextField* field);
    // The number the current step's code is for.
    QString stepPhone() const;
    // A code came for `phone`: it replaces any earlier one, and the button counts down.
    void keepCode(const QString& phone, qint64 code);
    // Forgets the code and frees the button at once, so another number may ask for its own.
    void forgetCode();
    // The first thing wrong with the typed code for `phone`, or the empty text.
    QString codeProblem(const QString& typed, const QString& phone, bool fiveDigits) const;
    void bingdingTel(const QString& newTel);
    void newTelEdited();
    void keyboardWasShown(const Notification& notification);

    QPointer<ViewController> m_screen;
    Step m_step = Step::VerifyCurrent;
    SPWInsetsLabel* m_pBingdingLb = nullptr;
    SPWBingdingTextField* m_pNewTelTF = nullptr;
    SPWBingdingTextField* m_pTelTF = nullptr;
    Button* m_pGetCodeBtn = nullptr;
    Button* m_pNextStepBtn = nullptr;
    QWidget* m_pClearView = nullptr;
    QWidget* m_pLine1 = nullptr;
    QWidget* m_pLine2 = nullptr;
    QWidget* m_pTopLine = nullptr;
    QString m_pUserPhone;
    SPWCountdown* m_countdown = nullptr;
    // The last code received, 0 until one arrives, and the number it was texted to (empty: none).
    qint64 m_iOldTelCode = 0;
    QString m_oldTelCodePhone;
    // The new number the server was last asked about, and its answer.
    std::optional<QString> m_checkedTel;
    bool m_bNewTelUseable = false;
};
