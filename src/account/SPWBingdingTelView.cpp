/*
 * Runs both steps of moving the account to a new phone number on one form. The first step sends an
 * SMS code to the logged-in number and checks the five digits typed against it. NextStep then
 * rearranges the same rows into the second step: there the server first checks whether the new
 * number is free, then sends it its own code, and FinishiBingdingTel submits the change and logs
 * out. Each code is kept together with the number it was sent to, and editing the new number drops
 * both the code and the free check, so a code or check counts only for the number it was given
 * for. A transparent cover above the keyboard dismisses it on a tap.
 */
#include "account/SPWBingdingTelView.h"

#include "account/SPWBingdingTextField.h"
#include "common/AppDelegateCalls.h"
#include "common/SPWPalette.h"
#include "common/SPWTextSize.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWChangeTelHandler.h"
#include "models/handlers/SPWCheckTelHandler.h"
#include "models/handlers/SPWSMSVerifyCodeHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWAuthCode.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWCountdown.h"
#include "widgets/SPWInsetsLabel.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWSystemText.h"

#include <QJsonObject>

namespace {
constexpr QColor DisabledCodeTitle{190, 190, 190};
// Rows are 45 high below a 10 gap. The label fills 10 to 55, a line sits at 55, the code field
// fills 56 to 101 and the second line sits at 101.
constexpr int Top = 10;
constexpr int RowHeight = 45;
// Width kept free at the right of the code field for the code button and its separator.
constexpr int CodeButtonWidth = 107;
// No phone number has more digits.
constexpr int MaxDigits = 11;

QColor lineColor() {
    return SPWEdgeGrey;
}

// The phone's light grey.
QColor lightGrey() {
    return SystemColors::LightGrey;
}

// The code an SMS reply carries, as a number.
qint64 codeOf(const QVariant& result) {
    // A missing result becomes an empty JSON value before Values::integerValue converts it.
    return Values::integerValue(resultAs<QJsonValue>(result, std::nullopt).value_or(QJsonValue()));
}

} // namespace

SPWBingdingTelView::SPWBingdingTelView(const QRectF& frame, ViewController* screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen) {
    setObjectName(QStringLiteral("SPWBingdingTelView"));
    ViewGeometry::setFrame(this, frame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, SPWSeparatorGrey);
    setPalette(palette);
    SetupSubviews();
    // Keyboard shows size the tap-to-dismiss cover. The destructor removes this observer by the
    // same pointer, so the lambda's captured this is not used after destruction.
    NotificationCenter::defaultCenter().addObserver(
        this, Keyboard::DidShowNotification, nullptr,
        [this](const Notification& notification) { keyboardWasShown(notification); });
}

SPWBingdingTelView::~SPWBingdingTelView() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

SPWCountdown* SPWBingdingTelView::countdown() const {
    return m_countdown;
}

QWidget* SPWBingdingTelView::makeLine(int top) {
    auto* line = new QWidget(this);
    ViewGeometry::setBackgroundColor(line, lineColor());
    // Half a point high and as wide as the form, at the given top.
    ViewGeometry::setFrame(line, QRectF(0, top, width(), 0.5));
    return line;
}

SPWBingdingTextField* SPWBingdingTelView::makeField(const QString& placeholder, int top) {
    auto* field = new SPWBingdingTextField(this);
    field->setGeometry(0, top, width(), RowHeight);
    field->setFont(spw_systemFont(15));
    field->setFrame(false);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: %1; }").arg(SPWDarkText.name()));
    field->setPlaceholder(placeholder);
    field->setKeyboardType(TextField::KeyboardType::NumberPad);
    // Every field sends its edits to TextChanged, which caps both the code and the new number at
    // 11 characters.
    connect(field, &TextField::editingChanged, this, [this, field] { TextChanged(field); });
    return field;
}

void SPWBingdingTelView::SetupSubviews() {
    // With no logged-in user or no mobile, the phone stays empty and the label shows just its
    // prefix.
    if (std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser())
        m_pUserPhone = user->mobile().value_or(QString());

    m_pBingdingLb =
        new SPWInsetsLabel(QRectF(0, Top, width(), RowHeight), QMarginsF(10, 0, 0, 0), this);
    m_pBingdingLb->setObjectName(QStringLiteral("bingdingLabel"));
    ViewGeometry::setBackgroundColor(m_pBingdingLb, Qt::white);
    m_pBingdingLb->setTextColor(SPWBlueButton::mainColor());
    m_pBingdingLb->setFont(spw_systemFont(15));
    m_pBingdingLb->setText(QStringLiteral(" 您现在绑定的手机号是：%1").arg(m_pUserPhone));

    m_pLine1 = makeLine(Top + RowHeight);
    m_pTelTF = makeField(QStringLiteral(" 请输入原手机的验证码"), Top + RowHeight + 1);
    m_pTelTF->setObjectName(QStringLiteral("codeTextField"));
    // The typed code stops short of the code button.
    m_pTelTF->setTextMargins(10, 0, CodeButtonWidth + 10, 0);
    auto* separator = new QWidget(m_pTelTF);
    ViewGeometry::setBackgroundColor(separator, lineColor());
    // On a 375-wide field the separator sits at x = 268 and the button takes 269 to 375, which is
    // 106 wide.
    separator->setGeometry(m_pTelTF->width() - CodeButtonWidth, 14, 1, 16);
    m_pGetCodeBtn = new Button(m_pTelTF);
    m_pGetCodeBtn->setObjectName(QStringLiteral("getCodeButton"));
    m_pGetCodeBtn->setGeometry(m_pTelTF->width() - CodeButtonWidth + 1, 0, CodeButtonWidth - 1,
                               RowHeight);
    m_pGetCodeBtn->setTitle(QStringLiteral("获取验证码"));
    m_pGetCodeBtn->setTitleColor(lightGrey());
    m_pGetCodeBtn->setTitleColor(DisabledCodeTitle, Button::State::Disabled);
    m_pGetCodeBtn->setTitleFont(spw_systemFont(15));
    m_pGetCodeBtn->addTouchUpInside([this] { GetTelCode(); });
    // The countdown drives the code button after each request, and its ticks come back through
    // timerOut.
    m_countdown = new SPWCountdown(m_pGetCodeBtn, this);
    m_countdown->setTickHandler([this] { timerOut(); });

    m_pLine2 = makeLine(Top + 2 * RowHeight + 1);

    m_pNextStepBtn = new Button(this);
    m_pNextStepBtn->setObjectName(QStringLiteral("nextStepButton"));
    // Sits 30 below the second line: 10 + 90 + 2 + 30 = 132 from the top.
    m_pNextStepBtn->setGeometry(8, Top + 2 * RowHeight + 2 + 30, width() - 16, RowHeight);
    ViewGeometry::setBackgroundColor(m_pNextStepBtn, SPWBlueButton::mainColor());
    ViewGeometry::setCornerRadius(m_pNextStepBtn, 5);
    m_pNextStepBtn->setTitle(QStringLiteral("下一步"));
    m_pNextStepBtn->setTitleColor(Qt::white);
    m_pNextStepBtn->setTitleFont(spw_systemFont(16));
    m_pNextStepBtn->addTouchUpInside([this] { NextStep(); });

    // Made now at the label's row but hidden until NextStep swaps it in.
    m_pNewTelTF = makeField(QStringLiteral(" 请输入新手机号"), Top);
    m_pNewTelTF->setObjectName(QStringLiteral("newTelTextField"));
    m_pNewTelTF->hide();
    connect(m_pNewTelTF, &TextField::editingChanged, this, &SPWBingdingTelView::newTelEdited);

    m_pClearView = new QWidget(this);
    m_pClearView->setObjectName(QStringLiteral("clearView"));
    m_pClearView->hide();
    // Owned by the form and made after the cover, so the cover is gone before it detaches.
    auto* tap = new TapGestureRecognizer([this](TapGestureRecognizer*) { HiddenKeyBoard(); }, this);
    tap->attach(m_pClearView);
}

void SPWBingdingTelView::TextChanged(TextField* field) {
    // Up to 11 characters pass untouched. A 12th brings up an alert, and the text is cut back to
    // its first 11.
    if (field->text().size() <= MaxDigits)
        return;
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("电话不能超过11位"),
                                QStringLiteral("确定"));
    alert->show();
    field->setText(field->text().left(MaxDigits));
}

QString SPWBingdingTelView::stepPhone() const {
    // The number that codes belong to in the current step: first the logged-in one, then whatever
    // is typed as the new one.
    return m_step == Step::VerifyCurrent ? m_pUserPhone : m_pNewTelTF->text();
}

bool SPWBingdingTelView::hasCodeForStep() const {
    // True only when a code is held and was sent to that number; an empty held number never
    // matches.
    return !m_oldTelCodePhone.isEmpty() && m_oldTelCodePhone == stepPhone();
}

void SPWBingdingTelView::keepCode(const QString& phone, qint64 code) {
    m_iOldTelCode = code;
    m_oldTelCodePhone = phone;
    // Keeping a code also starts the countdown on the code button.
    startTimer();
}

void SPWBingdingTelView::forgetCode() {
    // With nothing held and no countdown running, there is nothing to undo.
    if (m_oldTelCodePhone.isEmpty() && !m_countdown->isRunning())
        return;
    m_iOldTelCode = 0;
    m_oldTelCodePhone.clear();
    stopTimer();
}

QString SPWBingdingTelView::codeProblem(const QString& typed, const QString& phone,
                                        bool fiveDigits) const {
    const SPWAuthCode::Length length =
        fiveDigits ? SPWAuthCode::Length::Five : SPWAuthCode::Length::Any;
    // Empty text, or the wrong length when five digits are required, is judged on form alone with
    // 0 as the expected code. For example, "1234" in the first step fails here before any kept
    // code is looked at.
    if (typed.isEmpty() || (fiveDigits && typed.size() != 5))
        return SPWAuthCode::codeProblem(typed, 0, length);
    // A well-formed code is refused until one has been fetched for this very number.
    if (m_oldTelCodePhone.isEmpty() || m_oldTelCodePhone != phone)
        return QStringLiteral("请先获取验证码");
    return SPWAuthCode::codeProblem(typed, m_iOldTelCode, length);
}

void SPWBingdingTelView::startTimer() {
    m_countdown->start();
}

void SPWBingdingTelView::timerOut() {
    m_countdown->tick();
}

void SPWBingdingTelView::stopTimer() {
    m_countdown->stop();
}

void SPWBingdingTelView::newTelEdited() {
    // A code and a check belong to the number they were given for.
    forgetCode();
    m_checkedTel.reset();
    m_bNewTelUseable = false;
}

void SPWBingdingTelView::GetTelCode() {
    // In the first step the code goes to the logged-in number, and a reply arriving after NextStep
    // is ignored.
    if (m_step == Step::VerifyCurrent) {
        auto handler = std::make_shared<SPWSMSVerifyCodeHandler>();
        handler->setupGetVerifyCode(m_pUserPhone);
        spw_send(m_screen, handler, {.success = [this](const QVariant& result) {
                     if (m_step != Step::VerifyCurrent)
                         return;
                     keepCode(m_pUserPhone, codeOf(result));
                 }});
        return;
    }
    const QString newTel = m_pNewTelTF->text();
    auto handler = std::make_shared<SPWCheckTelHandler>();
    handler->setupCheckTelWithTel(newTel);
    // The second step first asks whether the typed number is already set. The number is captured,
    // so a reply for an older text is dropped.
    spw_send(m_screen, handler, {.success = [this, newTel](const QVariant& result) {
                 const QJsonObject data =
                     resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject());
                 SPWLogConsole(Values::describe(QJsonValue(data)));
                 if (m_pNewTelTF->text() != newTel)
                     return;
                 // Recorded as checked whatever the answer; FinishiBingdingTel also requires
                 // m_bNewTelUseable to be false.
                 m_checkedTel = newTel;
                 // The flag is set when isset is non-zero. The number is then reported as
                 // existing, and no code is sent.
                 m_bNewTelUseable = Values::integerValue(data.value(QStringLiteral("isset"))) != 0;
                 if (m_bNewTelUseable) {
                     spw_showToastMessage(QStringLiteral("该号码已存在"), this);
                     return;
                 }
                 // Only a number with isset zero goes on to get its code.
                 bingdingTel(newTel);
             }});
}

void SPWBingdingTelView::bingdingTel(const QString& newTel) {
    std::optional<QString> mobile;
    if (std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser())
        mobile = user->mobile();
    auto handler = std::make_shared<SPWSMSVerifyCodeHandler>();
    // The current mobile, if there is one, goes along with the new number.
    handler->SetupGetVerifyCode(newTel, mobile);
    spw_send(m_screen, handler, {.success = [this, newTel](const QVariant& result) {
                 // Dropped if the new number was edited while the request was out.
                 if (m_pNewTelTF->text() != newTel)
                     return;
                 keepCode(newTel, codeOf(result));
             }});
}

void SPWBingdingTelView::NextStep() {
    // The first step needs exactly five digits, checked against the code sent to the logged-in
    // number.
    if (const QString problem = codeProblem(m_pTelTF->text(), m_pUserPhone, true);
        !problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    // The rows are rearranged from the top: the new-number field, the first line, the code field,
    // the second line, then the button below.
    m_step = Step::BindNew;
    m_pBingdingLb->hide();
    m_pNewTelTF->show();
    // A fresh line marks the new field's top, where the label's white row used to start.
    m_pTopLine = makeLine(Top);
    m_pTopLine->show();
    ViewGeometry::setTop(m_pLine1, ViewGeometry::bottom(m_pNewTelTF));
    ViewGeometry::setTop(m_pTelTF, ViewGeometry::bottom(m_pLine1) + 0.5);
    // The first code must not stay in the field meant for the second.
    m_pTelTF->clear();
    m_pTelTF->setPlaceholder(QStringLiteral(" 请输入新手机的验证码"));
    m_pTelTF->resign();
    // The first number's code is spent: the new number needs its own, and may ask for it now.
    forgetCode();
    ViewGeometry::setTop(m_pLine2, ViewGeometry::bottom(m_pTelTF));
    m_pNextStepBtn->setTitle(QStringLiteral("完成"));
    // The old action is removed so the button now finishes instead of running NextStep again.
    m_pNextStepBtn->removeAllActions();
    m_pNextStepBtn->addTouchUpInside([this] { FinishiBingdingTel(); });
    // Raised again so the cover stays above the line just added.
    m_pClearView->raise();
}

void SPWBingdingTelView::FinishiBingdingTel() {
    const QString newTel = m_pNewTelTF->text();
    // A number the server reported as set is refused even if a code is present.
    if (m_bNewTelUseable) {
        spw_showToastMessage(QStringLiteral("该号码已经注册"), this);
        return;
    }
    // No fixed length here; the typed code is judged against the one kept for the new number.
    QString problem = codeProblem(m_pTelTF->text(), newTel, false);
    // A code is only asked for after the server called the number free; this keeps it so.
    if (problem.isEmpty() && m_checkedTel != newTel)
        problem = QStringLiteral("请先获取验证码");
    if (!problem.isEmpty()) {
        spw_showToastMessage(problem, this);
        return;
    }
    std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // When identity is "0", the user's own mobile is sent as the old number; every other user
    // sends the literal "no-need".
    const bool director = user && user->identity() == QLatin1String("0");
    const std::optional<QString> oldTel =
        director ? user->mobile() : std::optional<QString>(QStringLiteral("no-need"));
    auto handler = std::make_shared<SPWChangeTelHandler>();
    // What is sent is the code kept from the SMS reply, not the typed text, which codeProblem has
    // just passed.
    handler->setupChangeTelWithTel(newTel, QString::number(m_iOldTelCode), oldTel);
    spw_send(m_screen, handler, {.success = [](const QVariant&) {
                 SPWLogConsole(QStringLiteral("完成绑定手机号"));
                 // On success the session is ended and the app returns to the login screen.
                 SPWSession::sharedInstance()->logout();
                 if (AppDelegateCalls* app = AppDelegateCalls::shared())
                     app->enterLoginViewController();
             }});
}

void SPWBingdingTelView::keyboardWasShown(const Notification& notification) {
    const QRectF keyboard = notification.userInfo.value(Keyboard::FrameEndKey).toRectF();
    SPWLogConsole(QStringLiteral("keyboard height:%1").arg(keyboard.height()));
    // The cover runs from the top of the form to the top of the keyboard: a 600-high form under a
    // 260-high keyboard gets a 340-high cover.
    ViewGeometry::setFrame(m_pClearView, QRectF(0, 0, width(), height() - keyboard.height()));
    m_pClearView->show();
    m_pClearView->raise();
}

void SPWBingdingTelView::HiddenKeyBoard() {
    if (!m_pClearView->isHidden())
        m_pClearView->hide();
    // Both fields are resigned, which covers whichever one held focus in either step.
    m_pNewTelTF->resign();
    m_pTelTF->resign();
}

int SPWBingdingTelView::GetStringCharSize(const QString& text) {
    // The counting itself is left to SPWTextSize.
    return SPWTextSize::charSize(text);
}
