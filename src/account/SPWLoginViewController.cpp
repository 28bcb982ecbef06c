#include "account/SPWLoginViewController.h"

#include "common/SPWTools.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWLoginHandler.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/Resolutions.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/TapGesture.h"

#include <QLabel>

namespace {
const QColor MainColor(77, 201, 227);
const QColor TextColor(51, 51, 51);
const QColor HintColor(153, 153, 153);

QFont pixelFont(int pixels, bool bold = false) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// One row of the form card: a small icon, then the field.
TextField* addFieldRow(QWidget* card, int top, const QString& icon, const QString& placeholder) {
    auto* iconView = new QLabel(card);
    iconView->setPixmap(ImageLibrary::pixmap(icon, QSizeF(20, 20)));
    iconView->setGeometry(16, top + 16, 20, 20);
    auto* field = new TextField(card);
    field->setPlaceholder(placeholder);
    field->setFont(pixelFont(16));
    field->setFrame(false);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: rgb(51,51,51); }"));
    field->setGeometry(48, top + 6, 327 - 48 - 12, 40);
    return field;
}
} // namespace

SPWLoginViewController::SPWLoginViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("登录"));
}

QString SPWLoginViewController::backgroundImageName(unsigned resolution) {
    switch (resolution) {
    case 2:
        return QStringLiteral("Login_480h");
    case 3:
        return QStringLiteral("Login_568h");
    case 4:
        return QStringLiteral("Login_667h");
    case 5:
        return QStringLiteral("Login_736h");
    default:
        return QString();
    }
}

QWidget* SPWLoginViewController::createView() {
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("SPWLoginViewController"));
    const QSize screen = ScreenMetrics::size().toSize();
    view->resize(screen);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);

    m_loginBgImage = new QLabel(view);
    m_loginBgImage->setObjectName(QStringLiteral("loginBgImage"));
    m_loginBgImage->setGeometry(0, 0, screen.width(), screen.height());
    m_loginBgImageName = QStringLiteral("Login_667h");
    m_loginBgImage->setPixmap(ImageLibrary::pixmap(m_loginBgImageName, QSizeF(screen)));

    const int width = screen.width();
    auto* badge = new QLabel(view);
    badge->setPixmap(ImageLibrary::pixmap(QStringLiteral("login-logo"), QSizeF(88, 88)));
    badge->setGeometry((width - 88) / 2, 78, 88, 88);

    auto* heading = new Label(QStringLiteral("欢迎回来"), view);
    heading->setFont(pixelFont(24, true));
    heading->setTextColor(Qt::white);
    heading->setAlignment(Qt::AlignCenter);
    heading->setGeometry(0, 180, width, 34);

    auto* subtitle = new Label(QStringLiteral("家园共育，从登录开始"), view);
    subtitle->setFont(pixelFont(14));
    subtitle->setTextColor(QColor(255, 255, 255, 220));
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setGeometry(0, 216, width, 22);

    auto* card = new QWidget(view);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setGeometry(24, 270, width - 48, 105);
    ViewGeometry::setBackgroundColor(card, Qt::white);
    ViewGeometry::setCornerRadius(card, 12);
    ViewGeometry::setBorder(card, 1, QColor(232, 238, 241));

    m_phoneTextField =
        addFieldRow(card, 0, QStringLiteral("login-phone"), QStringLiteral("请输入手机号"));
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);
    auto* divider = new QWidget(card);
    divider->setGeometry(48, 52, card->width() - 64, 1);
    ViewGeometry::setBackgroundColor(divider, QColor(236, 240, 242));
    m_passwordTextField =
        addFieldRow(card, 53, QStringLiteral("login-lock"), QStringLiteral("请输入密码"));
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);

    m_loginButton = new SPWBlueButton(view);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    m_loginButton->setTitle(QStringLiteral("登 录"));
    m_loginButton->setTitleFont(pixelFont(17, true));
    m_loginButton->setGeometry(24, 399, width - 48, 46);

    auto* question = new Label(QStringLiteral("还没有账号？"), view);
    question->setFont(pixelFont(14));
    question->setTextColor(HintColor);
    question->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    question->setGeometry(0, 461, width / 2 + 16, 30);

    m_registerButton = new Button(view);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_registerButton->setTitle(QStringLiteral("立即注册"));
    m_registerButton->setTitleColor(MainColor);
    m_registerButton->setTitleColor(QColor(55, 160, 185), Button::State::Highlighted);
    m_registerButton->setTitleFont(pixelFont(14, true));
    m_registerButton->setGeometry(width / 2 + 18, 461, 60, 30);
    return view;
}

void SPWLoginViewController::viewDidLoad() {
    initViews();
    m_phoneTextField->setDelegate(this);
    m_passwordTextField->setDelegate(this);
    m_loginButton->addTouchUpInside([this] { loginAction(); });
    m_registerButton->addTouchUpInside([this] { registerAction(); });
    if (m_errorMsg)
        spw_showToastMessage(*m_errorMsg, this);
}

void SPWLoginViewController::initViews() {
    for (TextField* field : {m_phoneTextField.data(), m_passwordTextField.data()}) {
        field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
        field->setClearButtonImage(ImageLibrary::pixmap(QStringLiteral("sign-in-delete")));
    }
    ViewGeometry::setCornerRadius(m_loginButton, 3.0);
    const QString background = backgroundImageName(Resolutions::resolution());
    if (!background.isEmpty()) {
        m_loginBgImageName = background;
        m_loginBgImage->setPixmap(ImageLibrary::pixmap(background, QSizeF(m_loginBgImage->size())));
    }
}

void SPWLoginViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, false);
}

void SPWLoginViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The screens pushed from here have a bar.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void SPWLoginViewController::didBeginEditing(TextField* field) {
    Q_UNUSED(field);
    addTapGesture(this);
}

bool SPWLoginViewController::shouldReturn(TextField* field) {
    if (field == m_phoneTextField) {
        m_passwordTextField->becomeFirstResponder();
    } else {
        // The return key never signs in.
        field->resign();
        removeTapGesture(this);
    }
    return false;
}

void SPWLoginViewController::loginAction() {
    const QString phone = m_phoneTextField->text();
    const QString password = m_passwordTextField->text();
    QString problem;
    if (phone.isEmpty())
        problem = QStringLiteral("请输入手机号");
    else if (!SPWTools::validPhoneNumber(phone))
        problem = QStringLiteral("手机号格式不正确");
    else if (password.isEmpty())
        problem = QStringLiteral("请输入密码");
    else if (!SPWTools::validPassword(password))
        problem = QStringLiteral("密码格式不正确");
    if (!problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    login();
}

void SPWLoginViewController::login() {
    TextField::endEditing(view());
    removeTapGesture(this);
    spw_showProgress(this);
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(m_phoneTextField->text(), m_passwordTextField->text());
    QPointer<SPWLoginViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf](const QVariant&, const OptionalError& error) {
        if (!weakSelf)
            return;
        spw_hideProgress(weakSelf);
        if (error) {
            spw_showToastMessage(error->code() == 1001
                                     ? QStringLiteral("账号或密码错误，请重新输入")
                                     : error->localizedDescription(),
                                 weakSelf);
            return;
        }
        // Screens sit below the application layer: the delegate is asked by name.
        if (QObject* delegate = Application::delegate())
            QMetaObject::invokeMethod(delegate, "enterMainViewController");
    });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWLoginViewController::registerAction() {
    ViewController* identity = Storyboard::instantiate(
        QStringLiteral("Login"), QStringLiteral("SPWSelectIdentityViewController"));
    if (!identity)
        return;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(identity, true);
    else
        delete identity;
}
