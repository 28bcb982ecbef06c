/*
 * Runs the forgotten-password screen: a phone, SMS code and new-password form plus a confirmation
 * field. The form is checked locally, then sent as one reset request. The base form is built so
 * that the number must already be registered. On success the screen pops back one level.
 */
#include "account/SPWResetPWDViewController.h"

#include "common/SPWPalette.h"
#include "models/handlers/SPWResetPWDHandler.h"
#include "platform/ui/NavigationController.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWScreenRequest.h"

SPWResetPWDViewController::SPWResetPWDViewController(QObject* parent)
    : SPWCodeFormViewController(SPWAuthCode::Registered::Required, parent) {
    setTitle(QStringLiteral("找回密码"));
}

QWidget* SPWResetPWDViewController::createView() {
    SPWFormPage page(QStringLiteral("SPWResetPWDViewController"), SPWFormBackground);
    page.addHeading(QStringLiteral("重置密码"), QStringLiteral("验证注册手机号后设置新密码"));

    page.addCard(16, 100, 4);
    addCodeFormRows(page, QStringLiteral("请输入注册手机号"), QStringLiteral("新密码（6-19位）"));

    m_authPasswordTextField =
        page.addField<SPWTextField>(QStringLiteral("login-lock"), QStringLiteral("再次输入新密码"));
    m_authPasswordTextField->setObjectName(QStringLiteral("authPasswordTextField"));
    m_authPasswordTextField->setSecureTextEntry(true);

    m_resetPasswordButton = page.addMainButton(QStringLiteral("重置密码"), 16, 339);
    m_resetPasswordButton->setObjectName(QStringLiteral("resetPasswordButton"));
    return page.view();
}

QList<TextField*> SPWResetPWDViewController::formFields() const {
    // Appended after the base fields, so the base form's handling of its field list takes in the
    // confirmation too.
    return SPWCodeFormViewController::formFields() << m_authPasswordTextField.data();
}

void SPWResetPWDViewController::viewDidLoad() {
    SPWCodeFormViewController::viewDidLoad();
    m_resetPasswordButton->addTouchUpInside([this] { resetPasswordAction(); });
}

QString SPWResetPWDViewController::formProblem() const {
    const QString phone = phoneTextField()->text();
    const QString password = passwordTextField()->text();
    const QString confirmation = m_authPasswordTextField->text();
    // The checks run phone, code, new password, confirmation present, confirmation equal. Equality
    // is tried last, so a matching pair that breaks the password rule reports that rule instead.
    if (const QString problem = SPWAuthCode::phoneProblem(phone); !problem.isEmpty())
        return problem;
    if (const QString problem = authCodeProblem(); !problem.isEmpty())
        return problem;
    if (const QString problem = passwordProblem(password); !problem.isEmpty())
        return problem;
    if (confirmation.isEmpty())
        return QStringLiteral("请输入确认密码");
    if (password != confirmation)
        return QStringLiteral("两次密码输入不一致");
    return QString();
}

void SPWResetPWDViewController::resetPasswordAction() {
    // The countdown runs on through a refused form: the user corrects it without a new code.
    if (refused(formProblem()))
        return;
    resetPassword();
}

void SPWResetPWDViewController::resetPassword() {
    endFormEditing();
    auto handler = std::make_shared<SPWResetPWDHandler>();
    // The confirmation is not sent; it only gates the request through formProblem().
    handler->setupResetPWDwith(phoneTextField()->text(), authCodeTextField()->text(),
                               passwordTextField()->text());
    spw_send(this, handler, {.success = [this](const QVariant&) {
                 // Only a navigation controller can take the screen back; without one, a success
                 // shows nothing.
                 if (NavigationController* navigation = navigationController())
                     navigation->popViewController(true);
             }});
}
