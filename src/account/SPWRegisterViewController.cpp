#include "account/SPWRegisterViewController.h"

#include "common/SPWTools.h"
#include "common/SPWUploadMgr.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWCheckTelHandler.h"
#include "models/handlers/SPWLoginHandler.h"
#include "models/handlers/SPWRegisterHandler.h"
#include "models/handlers/SPWSMSVerifyCodeHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/TapGesture.h"

#include <QJsonObject>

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

// What is wrong with a typed phone number, or nothing.
QString phoneProblem(const QString& phone) {
    if (phone.isEmpty())
        return QStringLiteral("请输入手机号");
    if (!SPWTools::validPhoneNumber(phone))
        return QStringLiteral("手机号格式不正确");
    return QString();
}

// The first thing wrong with the form, in the order the user fills it, or nothing.
QString formProblem(const QString& phone, const QString& code, const QString& password) {
    if (const QString problem = phoneProblem(phone); !problem.isEmpty())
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

    m_authCodeTextField = page.addField<SPWTextField>(QStringLiteral("login-code"),
                                                      QStringLiteral("请输入验证码"), 108);
    m_authCodeTextField->setObjectName(QStringLiteral("authCodeTextField"));
    m_authCodeTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_authCodeButton = page.addAccessory<Button>(96);
    m_authCodeButton->setObjectName(QStringLiteral("authCodeButton"));
    m_authCodeButton->setTitle(QStringLiteral("获取验证码"));
    m_authCodeButton->setTitleColor(SPWBlueButton::mainColor());
    m_authCodeButton->setTitleColor(QColor(180, 186, 190), Button::State::Disabled);
    m_authCodeButton->setTitleFont(SPWFormPage::font(14, true));
    ViewGeometry::setBorder(m_authCodeButton, 1, SPWBlueButton::mainColor());
    ViewGeometry::setCornerRadius(m_authCodeButton, 16);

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

void SPWRegisterViewController::viewDidLoad() {
    m_countdown = new SPWCountdown(m_authCodeButton, this);
    for (TextField* field : {static_cast<TextField*>(m_phoneTextField.data()),
                             static_cast<TextField*>(m_authCodeTextField.data()),
                             static_cast<TextField*>(m_passwordTextField.data())})
        field->setDelegate(this);
    connect(m_phoneTextField, &TextField::editingChanged, this,
            &SPWRegisterViewController::voidAuthCode);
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

void SPWRegisterViewController::voidAuthCode() {
    // A code belongs to the number it was texted to; a new number needs a new code, and may
    // ask for it at once.
    if (!m_authCode && !m_countdown->isRunning())
        return;
    m_authCode.reset();
    m_authCodePhone.clear();
    m_countdown->stop();
}

void SPWRegisterViewController::authCodeAction() {
    if (const QString problem = phoneProblem(m_phoneTextField->text()); !problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    checkCellNumber();
}

void SPWRegisterViewController::send(const std::shared_ptr<SPWBaseHandler>& handler,
                                     OnSuccess progress,
                                     std::function<void(const QVariant&)> success,
                                     std::function<void()> modelWork) {
    QPointer<SPWRegisterViewController> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, progress, success = std::move(success),
         modelWork = std::move(modelWork)](const QVariant& result, const OptionalError& error) {
            if (!error && modelWork)
                modelWork();
            if (!weakSelf)
                return;
            if (error || progress == OnSuccess::HideProgress)
                spw_hideProgress(weakSelf);
            if (error) {
                spw_showToastMessage(error->localizedDescription(), weakSelf);
                return;
            }
            success(result);
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWRegisterViewController::checkCellNumber() {
    spw_showProgress(this);
    auto handler = std::make_shared<SPWCheckTelHandler>();
    handler->setupCheckTelWithTel(m_phoneTextField->text());
    send(handler, OnSuccess::HideProgress, [this](const QVariant& result) {
        const QJsonValue isset = resultAs<QJsonObject>(result, std::nullopt)
                                     .value_or(QJsonObject())
                                     .value(QStringLiteral("isset"));
        SPWLogConsole(QStringLiteral("isset:%1").arg(Values::describe(isset)));
        if (Values::truthValue(isset)) {
            spw_showToastMessage(QStringLiteral("手机号已注册"), this);
            return;
        }
        getAuthCode();
    });
}

void SPWRegisterViewController::getAuthCode() {
    spw_showProgress(this);
    const QString phone = m_phoneTextField->text();
    auto handler = std::make_shared<SPWSMSVerifyCodeHandler>();
    handler->setupGetVerifyCode(phone);
    send(handler, OnSuccess::HideProgress, [this, phone](const QVariant& result) {
        m_authCode =
            Values::integerValue(resultAs<QJsonValue>(result, std::nullopt).value_or(QJsonValue()));
        m_authCodePhone = phone;
        m_countdown->start();
    });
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
    m_countdown->stop();
    const QString phone = m_phoneTextField->text();
    const QString code = m_authCodeTextField->text();
    QString problem;
    if (code.isEmpty())
        problem = QStringLiteral("请输入验证码");
    else if (code.size() != 5)
        problem = QStringLiteral("验证码格式不正确");
    else if (!m_authCode || m_authCodePhone != phone)
        problem = QStringLiteral("请先获取验证码");
    else if (Values::integerValue(QStringView(code)) != *m_authCode)
        problem = QStringLiteral("请输入正确验证码");
    if (!problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    auto handler = std::make_shared<SPWRegisterHandler>();
    handler->setupRegisterWithCellNumber(phone, code, m_passwordTextField->text(), m_userIdentify);
    spw_showProgress(this);
    // The progress stays up through the sign-in that follows.
    send(handler, OnSuccess::KeepProgress, [this](const QVariant&) { login(); });
}

void SPWRegisterViewController::login() {
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(m_phoneTextField->text(), m_passwordTextField->text());
    // A failure leaves the account in place; the user may sign in later on the login screen.
    send(
        handler, OnSuccess::HideProgress,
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
        },
        // The new user needs the upload token whether or not this screen is still there.
        [] { SPWUploadMgr::GetInstance()->getQiNiuToken(); });
}
