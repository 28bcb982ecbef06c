/*
 * Builds the sign-in page on an SPWFormPage and signs the user in. createView lays out the sky
 * background, logo, greeting, a card with the phone and password fields, the main button, the
 * registration prompt and the forgotten-password link. viewDidLoad then wires the field delegates
 * and the three taps, and toasts a pending errorMsg once. loginAction checks the fields and either
 * toasts the first problem or calls login, which sends SPWLoginHandler and, on success, has the
 * app delegate enter the main view controller. The navigation bar is hidden while this screen
 * shows and is brought back when it goes.
 */
#include "account/SPWLoginViewController.h"

#include "account/SPWSelectIdentityViewController.h"
#include "common/AppDelegateCalls.h"
#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/handlers/SPWLoginHandler.h"
#include "models/handlers/SPWStateCode.h"
#include "platform/ui/ArtworkView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextField.h"
#include "widgets/Resolutions.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/TapGesture.h"

namespace {
// Colour of the login card's border, handed to addCard.
constexpr QColor CardBorder{232, 238, 241};
} // namespace

SPWLoginViewController::SPWLoginViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("登录"));
}

// Only resolution classes 2 to 5 have a picture of their own. For example, 3 gives "Login_568h".
// Any other class gives an empty name, which initViews takes as "keep the sky background".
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

// The same side goes to prepareSkyAndLogo and to addLogo, so the artwork prepared ahead has the
// size the page lays out.
constexpr int LogoSide = 88;

void SPWLoginViewController::prepareArtwork() {
    SPWFormPage::prepareSkyAndLogo(LogoSide);
}

QWidget* SPWLoginViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWLoginViewController"), Qt::white);
    const int width = page.width();
    // Starts as the sky background's name; initViews may replace both the name and the picture
    // with the resolution's own.
    m_loginBgImageName = SPWFormPage::SkyBackground;
    m_loginBgImage = page.addBackground(m_loginBgImageName);
    m_loginBgImage->setObjectName(QStringLiteral("loginBgImage"));
    page.addLogo(78, LogoSide);
    page.addCentredLine(QStringLiteral("欢迎回来"), SPWFormPage::font(24, true), Qt::white, 180,
                        34);
    page.addCentredLine(QStringLiteral("家园共育，从登录开始"), SPWFormPage::font(14),
                        spw_withAlpha(Qt::white, 220), 216, 22);

    QWidget* card = page.addCard(24, 270, 2, CardBorder);
    card->setObjectName(QStringLiteral("loginCard"));
    m_phoneTextField =
        page.addField<TextField>(QStringLiteral("login-phone"), QStringLiteral("请输入手机号"));
    m_phoneTextField->setObjectName(QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::PhonePad);
    m_passwordTextField =
        page.addField<TextField>(QStringLiteral("login-lock"), QStringLiteral("请输入密码"));
    m_passwordTextField->setObjectName(QStringLiteral("passwordTextField"));
    m_passwordTextField->setSecureTextEntry(true);

    m_loginButton = page.addMainButton(QStringLiteral("登 录"), 24, 399);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    // The prompt's button frame starts 18 points right of the centre: a width of 375 puts it at x
    // 205.
    m_registerButton = page.addPrompt(QStringLiteral("还没有账号？"), QStringLiteral("立即注册"),
                                      QRect(width / 2 + 18, 461, 60, 30), 0);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    m_registerButton->setTitleColor(SPWPressedLinkText, Button::State::Highlighted);

    // The forgotten-password link is built by hand on the page's content, not by a page helper. It
    // is centred with the 96-point width: (375 − 96) / 2 = 139 on a 375-wide page.
    m_forgetPasswordButton = new Button(page.content());
    m_forgetPasswordButton->setObjectName(QStringLiteral("forgetPasswordButton"));
    m_forgetPasswordButton->setTitle(QStringLiteral("忘记密码？"));
    m_forgetPasswordButton->setTitleColor(SPWFormPage::hintColor());
    m_forgetPasswordButton->setTitleColor(SPWPressedLinkText, Button::State::Highlighted);
    m_forgetPasswordButton->setTitleFont(SPWFormPage::font(14));
    m_forgetPasswordButton->setGeometry((width - 96) / 2, 497, 96, 30);
    return page.view();
}

// initViews runs first, so alignment, clear buttons and background are set before the taps can
// fire. The pending error message is toasted on this load only.
void SPWLoginViewController::viewDidLoad() {
    initViews();
    m_phoneTextField->setDelegate(this);
    m_passwordTextField->setDelegate(this);
    m_loginButton->addTouchUpInside([this] { loginAction(); });
    m_registerButton->addTouchUpInside([this] { registerAction(); });
    m_forgetPasswordButton->addTouchUpInside([this] { forgetPasswordAction(); });
    if (m_errorMsg)
        spw_showToastMessage(*m_errorMsg, this);
}

void SPWLoginViewController::initViews() {
    m_registerButton->setContentHorizontalAlignment(Qt::AlignRight);
    for (TextField* field : {m_phoneTextField.data(), m_passwordTextField.data()}) {
        field->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
        field->setClearButtonImage(ImageLibrary::pixmap(QStringLiteral("sign-in-delete")));
    }
    // An empty name from backgroundImageName leaves m_loginBgImageName at the sky background, so
    // the getter keeps matching the picture shown.
    const QString background = backgroundImageName(Resolutions::resolution());
    if (!background.isEmpty()) {
        m_loginBgImageName = background;
        m_loginBgImage->setImageName(background);
    }
}

void SPWLoginViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The login screen is shown without a bar; viewWillDisappear undoes this for the screens
    // pushed from it.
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
    // The tap gesture is added whenever a field starts editing. It is removed when the password
    // field returns or when login starts.
    addTapGesture(this);
}

// Return on the phone field moves focus to the password field. On any other field it drops focus
// and the tap gesture. The result is always false.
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

// The checks run in a fixed order: phone empty, phone invalid, password empty, password invalid.
// Only the first failing one is toasted, and no request is sent.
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
    // Editing is ended and the tap gesture removed before the request goes out, so the keyboard is
    // gone while the request runs.
    TextField::endEditing(view());
    removeTapGesture(this);
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(m_phoneTextField->text(), m_passwordTextField->text());
    // Success ignores the reply and only switches the window to the main view controller, when an
    // app delegate exists. On failure, ParameterCheckFailed becomes the fixed
    // wrong-account-or-password text; every other error shows its localized description.
    spw_send(this, handler,
             {.success =
                  [](const QVariant&) {
                      if (AppDelegateCalls* app = AppDelegateCalls::shared())
                          app->enterMainViewController();
                  },
              .failure =
                  [this](const Error& error) {
                      spw_showToastMessage(error.code() == SPWStateCode::ParameterCheckFailed
                                               ? QStringLiteral("账号或密码错误，请重新输入")
                                               : error.localizedDescription(),
                                           this);
                  }});
}

void SPWLoginViewController::registerAction() {
    // Registration starts from the identity choice, pushed onto this navigation.
    pushScreen(Storyboard::make<SPWSelectIdentityViewController>());
}

void SPWLoginViewController::forgetPasswordAction() {
    // The password reset is reached only through this storyboard segue.
    performSegue(QStringLiteral("SPWResetPWDSegue"));
}
