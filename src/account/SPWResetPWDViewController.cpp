#include "account/SPWResetPWDViewController.h"

#include "common/SPWTools.h"
#include "models/handlers/SPWResetPWDHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "widgets/SPWAuthCode.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"
#include "widgets/TapGesture.h"

SPWResetPWDViewController::SPWResetPWDViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("找回密码"));
}

QWidget* SPWResetPWDViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWResetPWDViewController"), QColor(245, 247, 249));
    page.addHeading(QStringLiteral("重置密码"), QStringLiteral("验证注册手机号后设置新密码"));

    page.addCard(16, 100, 4);
    m_phoneTextField = page.addField<SPWTextField>(QStringLiteral("login-phone"),
                                                   QStringLiteral("请输入注册手机号"));
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);

    Button* authCodeButton = nullptr;
    m_authCodeTextField = SPWAuthCode::addCodeRow(page, &authCodeButton);
    m_authCodeButton = authCodeButton;

    m_passwordTextField = page.addField<SPWTextField>(QStringLiteral("login-lock"),
                                                      QStringLiteral("新密码（6-19位）"), 44);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);
    m_showPasswordButton = page.addAccessory<Button>(44);
    m_showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    m_showPasswordButton->setTitle(QStringLiteral("显示"));
    m_showPasswordButton->setTitleColor(SPWFormPage::hintColor());
    m_showPasswordButton->setTitleFont(SPWFormPage::font(14));

    m_authPasswordTextField =
        page.addField<SPWTextField>(QStringLiteral("login-lock"), QStringLiteral("再次输入新密码"));
    m_authPasswordTextField->setObjectName(QStringLiteral("authPasswordTextField"));
    m_authPasswordTextField->setSecureTextEntry(true);

    m_resetPasswordButton = page.addMainButton(QStringLiteral("重置密码"), 16, 339);
    m_resetPasswordButton->setObjectName(QStringLiteral("resetPasswordButton"));
    return page.view();
}

void SPWResetPWDViewController::viewDidLoad() {
    m_authCode = new SPWAuthCode(m_authCodeButton, this);
    for (TextField* field : {static_cast<TextField*>(m_phoneTextField.data()),
                             static_cast<TextField*>(m_authCodeTextField.data()),
                             static_cast<TextField*>(m_passwordTextField.data()),
                             static_cast<TextField*>(m_authPasswordTextField.data())})
        field->setDelegate(this);
    // The code belongs to the number it was texted to.
    connect(m_phoneTextField, &TextField::editingChanged, m_authCode, &SPWAuthCode::reset);
    m_authCodeButton->addTouchUpInside([this] { authCodeAction(); });
    m_showPasswordButton->addTouchUpInside([this] { showPasswordAction(); });
    m_resetPasswordButton->addTouchUpInside([this] { resetPasswordAction(); });
}

SPWCountdown* SPWResetPWDViewController::countdown() const {
    return m_authCode ? m_authCode->countdown() : nullptr;
}

bool SPWResetPWDViewController::hasAuthCode() const {
    return m_authCode && m_authCode->isFor(m_phoneTextField->text());
}

void SPWResetPWDViewController::didBeginEditing(TextField* field) {
    Q_UNUSED(field);
    addTapGesture(this);
}

bool SPWResetPWDViewController::shouldReturn(TextField* field) {
    if (field == m_phoneTextField) {
        m_authCodeTextField->becomeFirstResponder();
    } else if (field == m_authCodeTextField) {
        m_passwordTextField->becomeFirstResponder();
    } else if (field == m_passwordTextField) {
        m_authPasswordTextField->becomeFirstResponder();
    } else {
        // The return key never sends the reset.
        field->resign();
        removeTapGesture(this);
    }
    return false;
}

void SPWResetPWDViewController::showPasswordAction() {
    m_passwordTextField->toggleSecureTextEntry();
    m_showPasswordButton->setTitle(
        m_passwordTextField->isSecureTextEntry() ? QStringLiteral("显示") : QStringLiteral("隐藏"));
}

void SPWResetPWDViewController::authCodeAction() {
    if (const QString problem = SPWAuthCode::phoneProblem(m_phoneTextField->text());
        !problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    checkCellNumber();
}

void SPWResetPWDViewController::checkCellNumber() {
    m_authCode->checkThenAsk(this, m_phoneTextField->text(), SPWAuthCode::Registered::Required);
}

QString SPWResetPWDViewController::formProblem() const {
    const QString phone = m_phoneTextField->text();
    const QString password = m_passwordTextField->text();
    const QString confirmation = m_authPasswordTextField->text();
    if (const QString problem = SPWAuthCode::phoneProblem(phone); !problem.isEmpty())
        return problem;
    if (const QString problem = m_authCode->problem(m_authCodeTextField->text(), phone);
        !problem.isEmpty())
        return problem;
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    if (!SPWTools::validPassword(password))
        return QStringLiteral("密码格式不正确");
    if (confirmation.isEmpty())
        return QStringLiteral("请输入确认密码");
    if (password != confirmation)
        return QStringLiteral("两次密码输入不一致");
    return QString();
}

void SPWResetPWDViewController::resetPasswordAction() {
    // The countdown runs on through a refused form: the user corrects it without a new code.
    if (const QString problem = formProblem(); !problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    resetPassword();
}

void SPWResetPWDViewController::resetPassword() {
    TextField::endEditing(view());
    removeTapGesture(this);
    m_authCode->countdown()->stop();
    auto handler = std::make_shared<SPWResetPWDHandler>();
    handler->setupResetPWDwith(m_phoneTextField->text(), m_authCodeTextField->text(),
                               m_passwordTextField->text());
    spw_send(this, handler, {.success = [this](const QVariant&) {
                 if (NavigationController* navigation = navigationController())
                     navigation->popViewController(true);
             }});
}
