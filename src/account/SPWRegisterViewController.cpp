#include "account/SPWRegisterViewController.h"

#include "common/SPWTools.h"
#include "common/SPWUploadMgr.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "models/handlers/SPWRegisterHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/SPWAuthCode.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/TapGesture.h"

namespace {
QString identityName(int identity) {
    switch (identity) {
    case 0:
        return QStringLiteral("园长");
    case 1:
        return QStringLiteral("老师");
    case 2:
        return QStringLiteral("家长");
    default:
        return QString();
    }
}

// The first thing wrong with the form, in the order the user fills it, or nothing.
QString formProblem(const QString& phone, const QString& code, const QString& password) {
    if (const QString problem = SPWAuthCode::phoneProblem(phone); !problem.isEmpty())
        return problem;
    if (code.isEmpty())
        return QStringLiteral("请输入验证码");
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    if (!SPWTools::validPassword(password))
        return QStringLiteral("密码格式不正确");
    return QString();
}
} // namespace

SPWRegisterViewController::SPWRegisterViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("注册"));
}

QWidget* SPWRegisterViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWRegisterViewController"), QColor(245, 247, 249));
    const int width = page.width();
    const QString name = identityName(m_userIdentify);
    Label* note = page.addHeading(QStringLiteral("创建新账号"),
                                  name.isEmpty() ? QStringLiteral("用手机号注册")
                                                 : QStringLiteral("以%1身份注册").arg(name));
    note->setObjectName(QStringLiteral("identityNote"));

    page.addCard(16, 100, 3);
    m_phoneTextField =
        page.addField<SPWTextField>(QStringLiteral("login-phone"), QStringLiteral("请输入手机号"));
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);

    Button* authCodeButton = nullptr;
    m_authCodeTextField = SPWAuthCode::addCodeRow(page, &authCodeButton);
    m_authCodeButton = authCodeButton;

    m_passwordTextField = page.addField<SPWTextField>(QStringLiteral("login-lock"),
                                                      QStringLiteral("设置密码（6-19位）"), 44);
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);
    m_showPasswordButton = page.addAccessory<Button>(44);
    m_showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    m_showPasswordButton->setTitle(QStringLiteral("显示"));
    m_showPasswordButton->setTitleColor(SPWFormPage::hintColor());
    m_showPasswordButton->setTitleFont(SPWFormPage::font(14));

    m_registerButton = page.addMainButton(QStringLiteral("注 册"), 16, 286);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_loginButton = page.addPrompt(QStringLiteral("已有账号？"), QStringLiteral("去登录"),
                                   QRect(width / 2 + 12, 346, 56, 30), 16);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    return page.view();
}

SPWCountdown* SPWRegisterViewController::countdown() const {
    return m_authCode ? m_authCode->countdown() : nullptr;
}

bool SPWRegisterViewController::hasAuthCode() const {
    return m_authCode && m_authCode->isFor(m_phoneTextField->text());
}

void SPWRegisterViewController::viewDidLoad() {
    m_authCode = new SPWAuthCode(m_authCodeButton, this);
    for (TextField* field : {static_cast<TextField*>(m_phoneTextField.data()),
                             static_cast<TextField*>(m_authCodeTextField.data()),
                             static_cast<TextField*>(m_passwordTextField.data())})
        field->setDelegate(this);
    // A code belongs to the number it was texted to; a new number needs a new code, and may
    // ask for it at once.
    connect(m_phoneTextField, &TextField::editingChanged, m_authCode, &SPWAuthCode::reset);
    m_authCodeButton->addTouchUpInside([this] { authCodeAction(); });
    m_showPasswordButton->addTouchUpInside([this] { showPasswordAction(); });
    m_registerButton->addTouchUpInside([this] { registerAction(); });
    m_loginButton->addTouchUpInside([this] { loginAction(); });
}

void SPWRegisterViewController::didBeginEditing(TextField* field) {
    Q_UNUSED(field);
    addTapGesture(this);
}

bool SPWRegisterViewController::shouldReturn(TextField* field) {
    if (field == m_phoneTextField) {
        m_authCodeTextField->becomeFirstResponder();
    } else if (field == m_authCodeTextField) {
        m_passwordTextField->becomeFirstResponder();
    } else {
        // The return key never registers.
        field->resign();
        removeTapGesture(this);
    }
    return false;
}

void SPWRegisterViewController::loginAction() {
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

void SPWRegisterViewController::showPasswordAction() {
    m_passwordTextField->toggleSecureTextEntry();
    m_showPasswordButton->setTitle(
        m_passwordTextField->isSecureTextEntry() ? QStringLiteral("显示") : QStringLiteral("隐藏"));
}

void SPWRegisterViewController::authCodeAction() {
    if (const QString problem = SPWAuthCode::phoneProblem(m_phoneTextField->text());
        !problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    checkCellNumber();
}

void SPWRegisterViewController::checkCellNumber() {
    m_authCode->checkThenAsk(this, m_phoneTextField->text(), SPWAuthCode::Registered::Refused);
}

void SPWRegisterViewController::registerAction() {
    const QString problem = formProblem(m_phoneTextField->text(), m_authCodeTextField->text(),
                                        m_passwordTextField->text());
    if (!problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    registerUser();
}

void SPWRegisterViewController::registerUser() {
    TextField::endEditing(view());
    removeTapGesture(this);
    m_authCode->countdown()->stop();
    const QString phone = m_phoneTextField->text();
    const QString code = m_authCodeTextField->text();
    if (const QString problem = m_authCode->problem(code, phone); !problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    auto handler = std::make_shared<SPWRegisterHandler>();
    handler->setupRegisterWithCellNumber(phone, code, m_passwordTextField->text(), m_userIdentify);
    // The progress stays up through the sign-in that follows.
    spw_showProgress(this);
    spw_send(this, handler,
             {.success = [this](const QVariant&) { login(); },
              .failure =
                  [this](const Error& error) {
                      spw_hideProgress(this);
                      spw_showToastMessage(error.localizedDescription(), this);
                  },
              .showsProgress = false});
}

void SPWRegisterViewController::login() {
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(m_phoneTextField->text(), m_passwordTextField->text());
    // A failure leaves the account in place; the user may sign in later on the login screen.
    spw_send(this, handler,
             {.modelWork =
                  // The new user needs the upload token whether or not this screen is still there.
              [](const QVariant&) { SPWUploadMgr::GetInstance()->getQiNiuToken(); },
              .success =
                  [this](const QVariant&) {
                      switch (m_userIdentify) {
                      case 0:
                          performSegue(QStringLiteral("CreateGardenSegue"));
                          break;
                      case 1:
                          performSegue(QStringLiteral("InputTeacherInfoSegue"));
                          break;
                      case 2:
                          performSegue(QStringLiteral("InputParentInfoSegue"));
                          break;
                      default:
                          break;
                      }
                  }});
}
