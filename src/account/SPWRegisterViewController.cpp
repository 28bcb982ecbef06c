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
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/TapGesture.h"

#include <QJsonObject>
#include <QLabel>

namespace {
const QColor MainColor(77, 201, 227);

QFont pixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

SPWTextField* addFieldRow(QWidget* card, int top, int fieldWidth, const QString& icon,
                          const QString& placeholder) {
    auto* iconView = new QLabel(card);
    iconView->setPixmap(ImageLibrary::pixmap(icon, QSizeF(20, 20)));
    iconView->setGeometry(16, top + 16, 20, 20);
    auto* field = new SPWTextField(card);
    field->setPlaceholder(placeholder);
    field->setFont(pixelFont(16));
    field->setFrame(false);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: rgb(51,51,51); }"));
    field->setGeometry(48, top + 6, fieldWidth, 40);
    return field;
}

void addDivider(QWidget* card, int top) {
    auto* divider = new QWidget(card);
    divider->setGeometry(48, top, card->width() - 64, 1);
    ViewGeometry::setBackgroundColor(divider, QColor(236, 240, 242));
}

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

bool truthOf(const QJsonValue& value) {
    if (value.isString())
        return Values::boolValue(value.toString());
    return Values::integerValue(value) != 0;
}
} // namespace

SPWRegisterViewController::SPWRegisterViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("注册"));
}

QWidget* SPWRegisterViewController::createView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SPWRegisterViewController"));
    const QSize screen = ScreenMetrics::size().toSize();
    view->resize(screen);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(245, 247, 249));
    view->setPalette(palette);
    const int width = screen.width();

    auto* heading = new Label(QStringLiteral("创建新账号"), view);
    heading->setFont(pixelFont(20, true));
    heading->setTextColor(QColor(51, 51, 51));
    heading->setGeometry(24, 28, width - 48, 30);
    const QString name = identityName(m_userIdentify);
    auto* note = new Label(name.isEmpty() ? QStringLiteral("用手机号注册")
                                          : QStringLiteral("以%1身份注册").arg(name),
                           view);
    note->setObjectName(QStringLiteral("identityNote"));
    note->setFont(pixelFont(14));
    note->setTextColor(QColor(153, 153, 153));
    note->setGeometry(24, 60, width - 48, 22);

    auto* card = new QWidget(view);
    card->setGeometry(16, 100, width - 32, 158);
    ViewGeometry::setBackgroundColor(card, Qt::white);
    ViewGeometry::setCornerRadius(card, 12);
    ViewGeometry::setBorder(card, 1, QColor(232, 237, 240));
    const int cardWidth = card->width();

    m_phoneTextField = addFieldRow(card, 0, cardWidth - 48 - 12, QStringLiteral("login-phone"),
                                   QStringLiteral("请输入手机号"));
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);
    addDivider(card, 52);

    m_authCodeTextField = addFieldRow(card, 53, cardWidth - 48 - 120, QStringLiteral("login-code"),
                                      QStringLiteral("请输入验证码"));
    m_authCodeTextField->setObjectName(QStringLiteral("authCodeTextField"));
    m_authCodeTextField->setKeyboardType(TextField::KeyboardType::NumberPad);
    m_authCodeButton = new Button(card);
    m_authCodeButton->setObjectName(QStringLiteral("authCodeButton"));
    m_authCodeButton->setTitle(QStringLiteral("获取验证码"));
    m_authCodeButton->setTitleColor(MainColor);
    m_authCodeButton->setTitleColor(QColor(180, 186, 190), Button::State::Disabled);
    m_authCodeButton->setTitleFont(pixelFont(14, true));
    m_authCodeButton->setGeometry(cardWidth - 108, 53 + 10, 96, 32);
    ViewGeometry::setBorder(m_authCodeButton, 1, MainColor);
    ViewGeometry::setCornerRadius(m_authCodeButton, 16);
    addDivider(card, 105);

    m_passwordTextField = addFieldRow(card, 106, cardWidth - 48 - 56, QStringLiteral("login-lock"),
                                      QStringLiteral("设置密码（6-19位）"));
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);
    m_showPasswordButton = new Button(card);
    m_showPasswordButton->setObjectName(QStringLiteral("showPasswordButton"));
    m_showPasswordButton->setTitle(QStringLiteral("显示"));
    m_showPasswordButton->setTitleColor(QColor(153, 153, 153));
    m_showPasswordButton->setTitleFont(pixelFont(14));
    m_showPasswordButton->setGeometry(cardWidth - 56, 106 + 10, 44, 32);

    m_registerButton = new SPWBlueButton(view);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_registerButton->setTitle(QStringLiteral("注 册"));
    m_registerButton->setTitleFont(pixelFont(17, true));
    m_registerButton->setGeometry(16, 286, width - 32, 46);
    ViewGeometry::setCornerRadius(m_registerButton, 3.0);

    auto* question = new Label(QStringLiteral("已有账号？"), view);
    question->setFont(pixelFont(14));
    question->setTextColor(QColor(153, 153, 153));
    question->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    question->setGeometry(16, 346, width / 2 - 16 + 10, 30);
    m_loginButton = new Button(view);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setTitle(QStringLiteral("去登录"));
    m_loginButton->setTitleColor(MainColor);
    m_loginButton->setTitleFont(pixelFont(14, true));
    m_loginButton->setGeometry(width / 2 + 12, 346, 56, 30);
    return view;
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
    const QString phone = m_phoneTextField->text();
    if (phone.isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入手机号"), this);
        return;
    }
    if (!SPWTools::validPhoneNumber(phone)) {
        spw_showToastMessage(QStringLiteral("手机号格式不正确"), this);
        return;
    }
    checkCellNumber();
}

void SPWRegisterViewController::checkCellNumber() {
    spw_showProgress(this);
    const QString phone = m_phoneTextField->text();
    auto handler = std::make_shared<SPWCheckTelHandler>();
    handler->setupCheckTelWithTel(phone);
    QPointer<SPWRegisterViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant& result, const OptionalError& error) {
        if (!weakSelf)
            return;
        spw_hideProgress(weakSelf);
        if (error) {
            spw_showToastMessage(error->localizedDescription(), weakSelf);
            return;
        }
        const QJsonValue isset =
            result.value<QJsonValue>().toObject().value(QStringLiteral("isset"));
        SPWLogConsole(QStringLiteral("isset:%1").arg(Values::describe(isset)));
        if (truthOf(isset)) {
            spw_showToastMessage(QStringLiteral("手机号已注册"), weakSelf);
            return;
        }
        weakSelf->getAuthCode();
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWRegisterViewController::getAuthCode() {
    spw_showProgress(this);
    const QString phone = m_phoneTextField->text();
    auto handler = std::make_shared<SPWSMSVerifyCodeHandler>();
    handler->setupGetVerifyCode(phone);
    QPointer<SPWRegisterViewController> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, phone](const QVariant& result, const OptionalError& error) {
            if (!weakSelf)
                return;
            spw_hideProgress(weakSelf);
            if (error) {
                spw_showToastMessage(error->localizedDescription(), weakSelf);
                return;
            }
            weakSelf->m_authCode = Values::integerValue(result.value<QJsonValue>());
            weakSelf->m_authCodePhone = phone;
            weakSelf->m_countdown->start();
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWRegisterViewController::registerAction() {
    const QString phone = m_phoneTextField->text();
    QString problem;
    if (phone.isEmpty())
        problem = QStringLiteral("请输入手机号");
    else if (!SPWTools::validPhoneNumber(phone))
        problem = QStringLiteral("手机号格式不正确");
    else if (m_authCodeTextField->text().isEmpty())
        problem = QStringLiteral("请输入验证码");
    else if (m_passwordTextField->text().isEmpty())
        problem = QStringLiteral("请输入密码");
    else if (!SPWTools::validPassword(m_passwordTextField->text()))
        problem = QStringLiteral("密码格式不正确");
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
    QPointer<SPWRegisterViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant&, const OptionalError& error) {
        if (!weakSelf)
            return;
        if (error) {
            spw_hideProgress(weakSelf);
            spw_showToastMessage(error->localizedDescription(), weakSelf);
            return;
        }
        weakSelf->login();
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWRegisterViewController::login() {
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(m_phoneTextField->text(), m_passwordTextField->text());
    QPointer<SPWRegisterViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant&, const OptionalError& error) {
        if (!weakSelf)
            return;
        spw_hideProgress(weakSelf);
        if (error) {
            // The account exists; the user may sign in later on the login screen.
            spw_showToastMessage(error->localizedDescription(), weakSelf);
            return;
        }
        SPWUploadMgr::GetInstance()->getQiNiuToken();
        switch (weakSelf->m_userIdentify) {
        case 0:
            weakSelf->performSegue(QStringLiteral("CreateGardenSegue"));
            break;
        case 1:
            weakSelf->performSegue(QStringLiteral("InputTeacherInfoSegue"));
            break;
        case 2:
            weakSelf->performSegue(QStringLiteral("InputParentInfoSegue"));
            break;
        default:
            break;
        }
    });
    SPWSession::sharedInstance()->addHandler(handler);
}
