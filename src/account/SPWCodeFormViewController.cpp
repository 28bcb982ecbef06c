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
    m_authCodeTextField = SPWAuthCode::addCodeRow(page, &authCodeButton);
    m_authCodeButton = authCodeButton;

    m_passwordTextField =
        page.addField<SPWTextField>(QStringLiteral("login-lock"), passwordPlaceholder, 44);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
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
    m_authCode = new SPWAuthCode(m_authCodeButton, this);
    for (TextField* field : formFields())
        field->setDelegate(this);
    // A code belongs to the number it was texted to; a new number needs a new code, and may
    // ask for it at once.
    connect(m_phoneTextField, &TextField::editingChanged, m_authCode, &SPWAuthCode::reset);
    m_authCodeButton->addTouchUpInside([this] { authCodeAction(); });
    m_showPasswordButton->addTouchUpInside([this] { showPasswordAction(); });
}

SPWCountdown* SPWCodeFormViewController::countdown() const {
    return m_authCode ? m_authCode->countdown() : nullptr;
}

bool SPWCodeFormViewController::hasAuthCode() const {
    return m_authCode && m_authCode->isFor(m_phoneTextField->text());
}

void SPWCodeFormViewController::didBeginEditing(TextField* field) {
    Q_UNUSED(field);
    addTapGesture(this);
}

bool SPWCodeFormViewController::shouldReturn(TextField* field) {
    const QList<TextField*> fields = formFields();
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
    m_showPasswordButton->setTitle(
        m_passwordTextField->isSecureTextEntry() ? QStringLiteral("显示") : QStringLiteral("隐藏"));
}

void SPWCodeFormViewController::authCodeAction() {
    if (const QString problem = SPWAuthCode::phoneProblem(m_phoneTextField->text());
        !problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    checkCellNumber();
}

void SPWCodeFormViewController::checkCellNumber() {
    m_authCode->checkThenAsk(this, m_phoneTextField->text(), m_registered);
}

QString SPWCodeFormViewController::passwordProblem(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    if (!SPWTools::validPassword(password))
        return QStringLiteral("密码格式不正确");
    return QString();
}

void SPWCodeFormViewController::endFormEditing() {
    TextField::endEditing(view());
    removeTapGesture(this);
    m_authCode->countdown()->stop();
}
