/*
 * Shared pieces of the SMS-code step of account forms: the code row, checks of a typed number and
 * code, and two requests. Each check returns a message, or an empty string when nothing is wrong.
 * The two requests are sent through spw_send on a screen. checkCellNumber runs its continuation
 * only when the server's "isset" answer matches what the caller needs. getAuthCode passes the
 * server's code on as an integer, which the form later gives to codeProblem as `expected`.
 */
#include "widgets/SPWAuthCode.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/handlers/SPWCheckTelHandler.h"
#include "models/handlers/SPWSMSVerifyCodeHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWTextField.h"

#include <QJsonObject>
#include <QPointer>

// The field is added before its accessory button, and the button comes back through `button`,
// which must point to writable storage.
SPWTextField* SPWAuthCode::addCodeRow(SPWFormPage& page, Button** button) {
    auto* field = page.addField<SPWTextField>(QStringLiteral("login-code"),
                                              QStringLiteral("请输入验证码"), 108);
    field->setObjectName(QStringLiteral("authCodeTextField"));
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    auto* ask = page.addAccessory<Button>(96);
    ask->setObjectName(QStringLiteral("authCodeButton"));
    ask->setTitle(QStringLiteral("获取验证码"));
    ask->setTitleColor(SPWBlueButton::mainColor());
    // The disabled state has its own title colour, so a disabled button reads as inactive.
    ask->setTitleColor(SPWDisabledTitle, Button::State::Disabled);
    ask->setTitleFont(SPWFormPage::font(14, true));
    ViewGeometry::setBorder(ask, 1, SPWBlueButton::mainColor());
    ViewGeometry::setCornerRadius(ask, 16);
    *button = ask;
    return field;
}

QString SPWAuthCode::phoneProblem(const QString& phone) {
    // Emptiness is checked first, so an empty number gets the entry message rather than the format
    // one.
    if (phone.isEmpty())
        return QStringLiteral("请输入手机号");
    if (!SPWTools::validPhoneNumber(phone))
        return QStringLiteral("手机号格式不正确");
    return QString();
}

QString SPWAuthCode::codeProblem(const QString& typed, qint64 expected, Length length) {
    if (typed.isEmpty())
        return QStringLiteral("请输入验证码");
    // Only Length::Five checks the size; with Length::Any a typed code of any length goes straight
    // to the numeric comparison.
    if (length == Length::Five && typed.size() != 5)
        return QStringLiteral("验证码格式不正确");
    if (Values::integerValue(QStringView(typed)) != expected)
        return QStringLiteral("请输入正确验证码");
    return QString();
}

void SPWAuthCode::checkCellNumber(ViewController* screen, const QString& phone,
                                  Registered registered, std::function<void()> then) {
    auto check = std::make_shared<SPWCheckTelHandler>();
    check->setupCheckTelWithTel(phone);
    spw_send(screen, check,
             {.success = [screen, registered, then = std::move(then)](const QVariant& result) {
                 // A reply that is not an object, or has no "isset", leaves an undefined value,
                 // which Values::truthValue then judges.
                 const QJsonValue isset = resultAs<QJsonObject>(result, std::nullopt)
                                              .value_or(QJsonObject())
                                              .value(QStringLiteral("isset"));
                 SPWLogConsole(QStringLiteral("isset:%1").arg(Values::describe(isset)));
                 // A mismatch toasts and stops before `then`. Required with a false isset gets the
                 // first text; Refused with a true isset gets the second.
                 if (Values::truthValue(isset) != (registered == Registered::Required)) {
                     spw_showToastMessage(registered == Registered::Required
                                              ? QStringLiteral("手机号未注册")
                                              : QStringLiteral("手机号已注册"),
                                          screen);
                     return;
                 }
                 then();
             }});
}

void SPWAuthCode::getAuthCode(ViewController* screen, const QString& phone,
                              std::function<void(qint64 code)> received) {
    auto sms = std::make_shared<SPWSMSVerifyCodeHandler>();
    sms->setupGetVerifyCode(phone);
    // A reply that is not a JSON value reaches `received` as Values::integerValue of an empty
    // QJsonValue.
    spw_send(screen, sms, {.success = [received = std::move(received)](const QVariant& code) {
                 received(Values::integerValue(
                     resultAs<QJsonValue>(code, std::nullopt).value_or(QJsonValue())));
             }});
}
