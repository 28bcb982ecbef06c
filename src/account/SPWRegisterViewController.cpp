/*
 * Runs the registration screen. It lays out a phone, SMS code and password form under a heading
 * that names the chosen identity, checks the form locally and sends the registration. On success
 * it signs the new user in with the same number and password. The identity code set before the
 * view is built picks both the heading text and, after sign-in, which onboarding segue runs. The
 * progress shown before the registration request is not hidden when that request succeeds, so it
 * carries on into the sign-in. The login link goes back to the navigation root.
 */
#include "account/SPWRegisterViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "models/handlers/SPWLoginHandler.h"
#include "models/handlers/SPWRegisterHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
// Maps identity codes 0, 1 and 2 to the name shown in the heading. Any other code gives an empty
// text, which createView() takes as no identity, so it falls back to the plain phone-number
// subtitle.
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
    // Only emptiness is tested here; registerUser() asks the base form's authCodeProblem() before
    // sending.
    if (code.isEmpty())
        return QStringLiteral("请输入验证码");
    return SPWCodeFormViewController::passwordProblem(password);
}
} // namespace

SPWRegisterViewController::SPWRegisterViewController(QObject* parent)
    : SPWCodeFormViewController(SPWAuthCode::Registered::Refused, parent) {
    setTitle(QStringLiteral("注册"));
}

QWidget* SPWRegisterViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWRegisterViewController"), SPWFormBackground);
    const int width = page.width();
    // Read when the view is built, so setUserIdentify() must come first, as the selection screen's
    // segue preparation does.
    const QString name = identityName(m_userIdentify);
    Label* note = page.addHeading(QStringLiteral("创建新账号"),
                                  name.isEmpty() ? QStringLiteral("用手机号注册")
                                                 : QStringLiteral("以%1身份注册").arg(name));
    note->setObjectName(QStringLiteral("identityNote"));

    page.addCard(16, 100, 3);
    addCodeFormRows(page, QStringLiteral("请输入手机号"), QStringLiteral("设置密码（6-19位）"));

    m_registerButton = page.addMainButton(QStringLiteral("注 册"), 16, 286);
    m_registerButton->setObjectName(QStringLiteral("registerButton"));
    // The link starts just right of the centre. On a page 375 wide, 375 / 2 + 12 puts it at x 199.
    m_loginButton = page.addPrompt(QStringLiteral("已有账号？"), QStringLiteral("去登录"),
                                   QRect(width / 2 + 12, 346, 56, 30), 16);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    return page.view();
}

void SPWRegisterViewController::viewDidLoad() {
    SPWCodeFormViewController::viewDidLoad();
    m_registerButton->addTouchUpInside([this] { registerAction(); });
    m_loginButton->addTouchUpInside([this] { loginAction(); });
}

void SPWRegisterViewController::loginAction() {
    // Without a navigation controller the tap does nothing.
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(true);
}

void SPWRegisterViewController::registerAction() {
    // When refused() answers true, registerUser() is never reached and nothing is sent.
    if (refused(formProblem(phoneTextField()->text(), authCodeTextField()->text(),
                            passwordTextField()->text())))
        return;
    registerUser();
}

void SPWRegisterViewController::registerUser() {
    endFormEditing();
    const QString phone = phoneTextField()->text();
    const QString code = authCodeTextField()->text();
    // The code gets the base form's full check here, beyond the emptiness test in formProblem().
    if (refused(authCodeProblem()))
        return;
    auto handler = std::make_shared<SPWRegisterHandler>();
    handler->setupRegisterWithCellNumber(phone, code, passwordTextField()->text(), m_userIdentify);
    // The progress stays up through the sign-in that follows.
    spw_showProgress(this);
    // Automatic progress is off because the progress was shown by hand above and must outlast this
    // request. Only the failure path hides it, then shows the error's description.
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
    // The sign-in reuses the number and password still in the fields, so nothing may clear them
    // between the two requests.
    auto handler = std::make_shared<SPWLoginHandler>();
    handler->setupLogin(phoneTextField()->text(), passwordTextField()->text());
    // A failure leaves the account in place; the user may sign in later on the login screen.
    spw_send(this, handler,
             {.modelWork =
                  // The new user needs the upload token whether or not this screen is still there.
              [](const QVariant&) { SPWUploadMgr::GetInstance()->getQiNiuToken(); },
              .success =
                  [this](const QVariant&) {
                      // Codes 0, 1 and 2 lead to creating a school, entering teacher details and
                      // entering parent details. Any other code leaves the signed-in user on this
                      // screen.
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
