/*
 * The base of the code forms. A subclass builds the rows with addCodeFormRows before the view
 * loads, and viewDidLoad then wires them to the countdown, the delegate and the button actions. A
 * press on the code button goes in order through the local phone check, the server's check of
 * whether the number is registered, and the code request. The code that comes back is kept, and
 * the button counts down. Before sending, a subclass checks the typed code with authCodeProblem
 * and the password with passwordProblem, shows the first problem through refused, and calls
 * endFormEditing.
 */
#include "account/SPWCodeFormViewController.h"

#include "common/SPWTools.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/TapGesture.h"

SPWCodeFormViewController::SPWCodeFormViewController(SPWAuthCode::Registered registered,
                                                     QObject* parent)
    : ViewController(parent)
    , m_registered(registered) {
}

void SPWCodeFormViewController::addCodeFormRows(SPWFormPage& page, const QString& phonePlaceholder,
                                                const QString& passwordPlaceholder) {
    m_phoneTextField = page.addField<SPWTextField>(QStringLiteral("login-phone"), phonePlaceholder);
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);

    Button* authCodeButton = nullptr;
    // addCodeRow fills a raw pointer, which is then kept in the guarded field.
    m_authCodeTextField = SPWAuthCode::addCodeRow(page, &authCodeButton);
    m_authCodeButton = authCodeButton;

    m_passwordTextField =
        page.addField<SPWTextField>(QStringLiteral("login-lock"), passwordPlaceholder, 44);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    // Hidden to begin with, which is why the button first reads "显示".
    m_passwordTextField->setSecureTextEntry(true);
    m_showPasswordButton = page.addAccessory<Button>(44);
    m_showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    m_showPasswordButton->setTitle(QStringLiteral("显示"));
    m_showPasswordButton->setTitleColor(SPWFormPage::hintColor());
    m_showPasswordButton->setTitleFont(SPWFormPage::font(14));
}

QList<TextField*> SPWCodeFormViewController::formFields() const {
    return {m_phoneTextField.data(), m_authCodeTextField.data(), m_passwordTextField.data()};
}

void SPWCodeFormViewController::viewDidLoad() {
    // The countdown needs the code button, so addCodeFormRows must already have run. Each tick
    // calls timerOut, which advances it.
    m_countdown = new SPWCountdown(m_authCodeButton, this);
    m_countdown->setTickHandler([this] { timerOut(); });
    // formFields is virtual, so a subclass's extra fields also get the delegate.
    for (TextField* field : formFields())
        field->setDelegate(this);
    m_authCodeButton->addTouchUpInside([this] { authCodeAction(); });
    m_showPasswordButton->addTouchUpInside([this] { showPasswordAction(); });
}

int SPWCodeFormViewController::timerCount() const {
    // Reports 0 before viewDidLoad, when there is no countdown yet.
    return m_countdown ? m_countdown->remaining() : 0;
}

void SPWCodeFormViewController::didBeginEditing(TextField* field) {
    Q_UNUSED(field);
    // Each field that starts editing adds the tap gesture; a return on the last field and
    // endFormEditing remove it.
    addTapGesture(this);
}

bool SPWCodeFormViewController::shouldReturn(TextField* field) {
    const QList<TextField*> fields = formFields();
    // indexOf gives -1 for a field not in the list, which makes next 0 and leads to the else
    // branch. Example: a return on the phone field (index 0) focuses the code field, while on the
    // password field (index 2) next is 3 and the keyboard goes.
    const qsizetype next = fields.indexOf(field) + 1;
    if (next > 0 && next < fields.size()) {
        fields[next]->becomeFirstResponder();
    } else {
        // The return key never sends the form.
        field->resign();
        removeTapGesture(this);
    }
    return false;
}

void SPWCodeFormViewController::showPasswordAction() {
    m_passwordTextField->toggleSecureTextEntry();
    // The title names what the next press will do: while the text is hidden it reads "显示".
    m_showPasswordButton->setTitle(
        m_passwordTextField->isSecureTextEntry() ? QStringLiteral("显示") : QStringLiteral("隐藏"));
}

void SPWCodeFormViewController::authCodeAction() {
    // A number that fails the local check never reaches the server.
    if (refused(SPWAuthCode::phoneProblem(m_phoneTextField->text())))
        return;
    checkCellNumber();
}

void SPWCodeFormViewController::checkCellNumber() {
    // m_registered decides whether the server must know the number; getAuthCode runs only when the
    // check passes.
    SPWAuthCode::checkCellNumber(this, m_phoneTextField->text(), m_registered,
                                 [this] { getAuthCode(); });
}

void SPWCodeFormViewController::getAuthCode() {
    SPWAuthCode::getAuthCode(this, m_phoneTextField->text(), [this](qint64 code) {
        // A new code replaces the last one, so only the latest one passes authCodeProblem.
        m_iAuthCode = code;
        startTimer();
    });
}

void SPWCodeFormViewController::startTimer() {
    m_countdown->start();
}

void SPWCodeFormViewController::timerOut() {
    m_countdown->tick();
}

void SPWCodeFormViewController::stopTimer() {
    m_countdown->stop();
}

QString SPWCodeFormViewController::authCodeProblem() const {
    // Compared with m_iAuthCode, which stays 0 until a code has come.
    return SPWAuthCode::codeProblem(m_authCodeTextField->text(), m_iAuthCode);
}

bool SPWCodeFormViewController::refused(const QString& problem) {
    // Empty text means nothing is wrong: no toast, and the step goes on.
    if (problem.isEmpty())
        return false;
    spw_showToastMessage(problem, this);
    return true;
}

QString SPWCodeFormViewController::passwordProblem(const QString& password) {
    // An empty password is reported before a badly formed one.
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    if (!SPWTools::validPassword(password))
        return QStringLiteral("密码格式不正确");
    return QString();
}

void SPWCodeFormViewController::endFormEditing() {
    TextField::endEditing(view());
    removeTapGesture(this);
    // The countdown stops with the form, so the button stops counting once the form is sent.
    stopTimer();
}
