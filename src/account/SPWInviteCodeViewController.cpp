/*
 * Shows the logged-in user's invitation code on a card and passes it on by the messaging service
 * or a text message. The view is built in createView, then viewDidLoad labels it by identity in
 * initViews, wires the share buttons and the tap on the code, and starts the request. The reply
 * goes through showCode or showLoadFailure. m_inviteCode gates both share actions and the retry
 * tap, and m_requesting keeps a second request from starting while one is on its way. The share
 * texts are built only at send time, from the identity's row of MessagingTexts or SmsTexts.
 */
#include "account/SPWInviteCodeViewController.h"

#include "common/AppDelegateCalls.h"
#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGetInviteCodeHandler.h"
#include "models/handlers/SPWNetwork.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/MessagingBridge.h"
#include "platform/services/ShareKit.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/BackBarButton.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QLabel>

namespace {
constexpr QColor HintOrange{245, 146, 59};
// A share text: its part before the product's web address and its part after it.
struct ShareText {
    // The text up to the point where productAddress() is inserted; shareText joins before, the
    // address and after, and only then fills the "%@" slots.
    QStringView before;
    QStringView after;
};

// By identity: 0 a director's, 1 a teacher's, 2 (and any other) a family member's.
constexpr ShareText MessagingTexts[] = {
    {u"【小苗圃APP】老师专用邀请码：%@\n●为了提高家园沟通的效率及质量，%@幼儿园园长%@"
     "现邀请您加入小苗圃APP平台。小苗圃，是一款为幼儿园打造的园务助手软件。下载APP请"
     "点击官网链接",
     u"，安卓系统请选择“Android下载”；IOS系统请选择“IOS下载”，下载后请自行安装、注册，并填入邀请"
     "码认领您的班级及岗位。\n●注：邀请码是老师认领所在班级的“钥匙”，请勿泄露给任何园外无关人员"
     "。为最大化保障园内信息安全，此码动态随机生成，7天内有效，7天内未操作使用邀请码的老师，请"
     "您及时与本园园长联系，请其重新向您发送邀请码。"},
    {u"【小苗圃APP】家长专用邀请码：%@"
     "\n●尊敬的家长，您好！为了方便家长及时、准确掌握幼儿园的通知、动态，以及宝贝的"
     "成长状况，现%@"
     "幼儿园邀请您加入使用小苗圃APP。小苗圃，是一款围绕家园沟通设计的手机APP软件，能"
     "提升家长与幼儿园的沟通效率及质量。下载小苗圃APP请点击官网链接",
     u",安卓系统请选择“Android下载”；IOS系统请选择“IOS下载”。下载后请尽快安装、注册，并填入邀请"
     "码加入您宝贝所在班级。\n●注：邀请码是家长加入宝贝班级的“密码”，请勿泄露给任何无关人士。为"
     "最大化保障园内信息安全，此码动态随机生成，在7天内有效，7天内未操作使用邀请码的家长，请您"
     "及时与宝贝的老师联系，请其重新向您发送邀请码。"},
    {u"【小苗圃APP】家庭成员专用邀请码：%@\n●尊敬的家长，您好！为了更好的共同关注%@"
     "宝贝的成长，现邀请您加入使用小苗圃APP。小苗圃，是一款围绕家园沟通设计的手机软件，可以帮助"
     "家庭其他成员随时了解宝贝动态，共同见证宝贝的成长。下载小苗圃APP请点击官网链接",
     u"，安卓系统请选择“Android下载”；IOS系统请选择“IOS下载”。下载后请尽快安装、注册，并填入邀请"
     "码关注宝贝的动态信息。\n●注：邀请码是家庭成员关注宝贝信息的“身份认证”，请勿泄露给任何无关"
     "人士。为最大化保障宝贝信息安全，此码动态随机生成，在7天内有效，7天内未操作使用邀请码的家"
     "庭成员，请您及时与宝贝的父母联系，请其重新向您发送邀请码。"},
};

// Shorter forms of the same three texts for a text message, indexed by rowOf like MessagingTexts,
// with the same "%@" slots in the same order.
constexpr ShareText SmsTexts[] = {
    {u"【小苗圃APP】老师专用邀请码：%@\n●%@幼儿园园长%@"
     "现邀请您加入小苗圃APP平台。下载APP请点击官网链接",
     u"。\n●注：老师需输入此码，才可申请进入班级。为保障园内信息安全，请勿泄露给任何"
     "园外无关人员，此码7天内有效。"},
    {u"【小苗圃APP】家长专用邀请码：%@"
     "\n●尊敬的家长，您好！为了方便家长及时掌握幼儿园的通知、动态，%@"
     "幼儿园邀请您加入使用小苗圃APP。下载小苗圃APP请点击官网链接",
     u"。\n●注：家长需输入此码，才可申请加入班级。为保障园内信息安全，请勿泄露给任何"
     "无关人员，此码7天内有效。"},
    {u"【小苗圃APP】家庭成员专用邀请码：%@\n●尊敬的家长，您好！为了更好的共同关注%@"
     "宝贝的成长，现邀请您加入使用小苗圃APP。下载小苗圃APP请点击官网链接",
     u"。\n●注：家长需输入此码，才可申请加入班级。为保障宝贝信息安全，请勿泄露给任何"
     "无关人员，此码7天内有效。"},
};

QString validityHint() {
    return QStringLiteral("7天内有效");
}
QString retryHint() {
    return QStringLiteral("获取失败，轻点邀请码重新获取");
}
QString familyTitle() {
    return QStringLiteral("邀请亲属");
}
constexpr int CardTop = 20;
constexpr int CardHeight = 214;
// The share block's resting top: 20 + 214 + 60 = 294; layoutShareButtons adds
// m_snsButtonTopConstraint, so -40 puts it at 254.
constexpr int ShareTop = CardTop + CardHeight + 60;
constexpr int ShareButtonSize = 96;

// Fills each "%@" of the pattern with the next argument, in order; the arguments themselves are
// never read as patterns.
QString fillIn(const QString& pattern, const QStringList& arguments) {
    // Splitting on "%@" gives one more piece than there are slots. For "A%@B%@C" with {x}, pieces
    // are [A, B, C] and the result is "AxBC": value(1) past the list's end yields an empty string,
    // so a missing argument leaves its slot blank and extra arguments are dropped.
    const QStringList pieces = pattern.split(QStringLiteral("%@"));
    QString text = pieces.first();
    for (int i = 1; i < pieces.size(); ++i)
        text += arguments.value(i - 1) + pieces.at(i);
    return text;
}

// The product's download page, as the share kit was given it at launch.
QString productAddress() {
    return ShareKit::instance().messagingWebAddress();
}

int rowOf(int identity) {
    // Maps identity to a text row, so 0 and 1 keep their own rows and every other value, such as 2
    // or 7, falls back to the family member's row 2.
    return identity == 0 || identity == 1 ? identity : 2;
}

Button* makeShareButton(const QString& name, const QString& icon, const QString& title,
                        QWidget* parent) {
    auto* button = new Button(parent);
    button->setObjectName(name);
    ViewGeometry::setBackgroundColor(button, Qt::white);
    ViewGeometry::setCornerRadius(button, 12);
    ViewGeometry::setBorder(button, 1, SPWFormPage::cardBorderColor());
    auto* iconLabel = new QLabel(button);
    iconLabel->setPixmap(ImageLibrary::pixmap(icon, QSizeF(44, 44)));
    // Centres the 44-point icon in the 96-point button: (96 - 44) / 2 = 26 from the left.
    iconLabel->setGeometry((ShareButtonSize - 44) / 2, 14, 44, 44);
    // Icon and caption let clicks through to the button beneath, so a tap anywhere on the square
    // fires the button.
    iconLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* caption = new Label(title, button);
    caption->setFont(SPWFormPage::font(14));
    caption->setTextColor(SPWFormPage::textColor());
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 64, ShareButtonSize, 22);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}
} // namespace

SPWInviteCodeViewController::SPWInviteCodeViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("邀请码"));
    // The close item's closure holds only a guarded pointer, so a tap after the controller is
    // destroyed does nothing.
    QPointer<SPWInviteCodeViewController> self(this);
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("关闭"), [self] {
            if (self)
                self->closeAction();
        }));
}

int SPWInviteCodeViewController::identity() const {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    // Without a logged-in user the screen acts as a director's (0).
    return user ? Values::intValue(user->identity().value_or(QString())) : 0;
}

QWidget* SPWInviteCodeViewController::createView() {
    // The page object supplies the grey scroll page and its content widget; only page.view() is
    // handed back.
    SPWFormPage page(QStringLiteral("SPWInviteCodeViewController"), SPWPageGrey);
    const int width = page.width();
    QWidget* content = page.content();

    // The code on a white card: the school, the kind of code, the code, how long it holds.
    auto* card = new QWidget(content);
    card->setObjectName(QStringLiteral("codeCard"));
    card->setGeometry(16, CardTop, width - 32, CardHeight);
    SPWFormPage::styleCard(card);

    m_gardenNameLabel = new Label(card);
    m_gardenNameLabel->setObjectName(QStringLiteral("gardenNameLabel"));
    m_gardenNameLabel->setFont(SPWFormPage::font(18, true));
    m_gardenNameLabel->setTextColor(SPWFormPage::textColor());
    m_gardenNameLabel->setAlignment(Qt::AlignCenter);
    m_gardenNameLabel->setGeometry(16, 28, card->width() - 32, 28);

    m_inviteCodeTitleLabel = new Label(QStringLiteral("邀请码"), card);
    m_inviteCodeTitleLabel->setObjectName(QStringLiteral("inviteCodeTitleLabel"));
    m_inviteCodeTitleLabel->setFont(SPWFormPage::font(14));
    m_inviteCodeTitleLabel->setTextColor(SPWFormPage::hintColor());
    m_inviteCodeTitleLabel->setAlignment(Qt::AlignCenter);
    m_inviteCodeTitleLabel->setGeometry(16, 66, card->width() - 32, 22);

    m_inviteCodeLabel = new Label(QStringLiteral("- - - - - -"), card);
    m_inviteCodeLabel->setObjectName(QStringLiteral("inviteCodeLabel"));
    QFont codeFont = SPWFormPage::font(36, true);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    m_inviteCodeLabel->setFont(codeFont);
    m_inviteCodeLabel->setTextColor(SPWBlueButton::mainColor());
    m_inviteCodeLabel->setAlignment(Qt::AlignCenter);
    // The code can be selected with the mouse, so it can be copied by hand even when sharing is
    // off.
    m_inviteCodeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_inviteCodeLabel->setGeometry(16, 96, card->width() - 32, 60);

    m_hintMessageLabel = new Label(card);
    m_hintMessageLabel->setObjectName(QStringLiteral("hintMessageLabel"));
    m_hintMessageLabel->setFont(SPWFormPage::font(13));
    m_hintMessageLabel->setTextColor(HintOrange);
    m_hintMessageLabel->setAlignment(Qt::AlignCenter);
    m_hintMessageLabel->setGeometry(16, 168, card->width() - 32, 22);

    // How to pass it on.
    m_shareBlock = new QWidget(content);
    m_shareBlock->setObjectName(QStringLiteral("shareBlock"));
    // Height covers the 36-point caption band plus the 96-point buttons and a small margin.
    m_shareBlock->resize(width, ShareButtonSize + 40);
    auto* caption = new Label(QStringLiteral("把邀请码发送给TA"), m_shareBlock);
    caption->setFont(SPWFormPage::font(14));
    caption->setTextColor(SPWFormPage::hintColor());
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 0, width, 22);
    m_weChatButton =
        makeShareButton(QStringLiteral("weChatButton"), QStringLiteral("shezhi-weixin"),
                        QStringLiteral("微信邀请"), m_shareBlock);
    m_smsButton = makeShareButton(QStringLiteral("smsButton"), QStringLiteral("invite-sms"),
                                  QStringLiteral("短信邀请"), m_shareBlock);
    const int gap = 28;
    // Centres both buttons and their gap; for a width of 375, left = (375 - 192 - 28) / 2 = 77 and
    // the second button starts at 77 + 96 + 28 = 201.
    const int left = (width - 2 * ShareButtonSize - gap) / 2;
    m_weChatButton->setGeometry(left, 36, ShareButtonSize, ShareButtonSize);
    m_smsButton->setGeometry(left + ShareButtonSize + gap, 36, ShareButtonSize, ShareButtonSize);
    // Places the block at its resting top now; initViews may move it up later.
    layoutShareButtons();
    return page.view();
}

void SPWInviteCodeViewController::layoutShareButtons() {
    if (m_shareBlock)
        m_shareBlock->move(0, ShareTop + int(m_snsButtonTopConstraint));
}

void SPWInviteCodeViewController::viewDidLoad() {
    // initViews comes first: it sets the title that getInviteCode reads to decide whether to send
    // a child id, and it disables sharing before any reply.
    initViews();
    m_weChatButton->addTouchUpInside([this] { inviteByWeChat(); });
    m_smsButton->addTouchUpInside([this] { inviteBySMS(); });
    auto* tap =
        new TapGestureRecognizer([this](TapGestureRecognizer*) { retryInviteCode(); }, this);
    // The tap on the code label is the only way to ask again after a failure; retryInviteCode
    // decides whether it does.
    tap->attach(m_inviteCodeLabel);
    getInviteCode();
}

void SPWInviteCodeViewController::initViews() {
    switch (identity()) {
    case 0:
        setTitle(QStringLiteral("邀请老师"));
        m_inviteCodeTitleLabel->setText(QStringLiteral("老师专用邀请码"));
        // The director's hint waits for the code.
        break;
    case 1:
        setTitle(QStringLiteral("邀请家长"));
        m_inviteCodeTitleLabel->setText(QStringLiteral("家长专用邀请码"));
        m_hintMessageLabel->setText(validityHint());
        break;
    case 2:
        setTitle(familyTitle());
        m_inviteCodeTitleLabel->setText(QStringLiteral("亲属专用邀请码"));
        m_hintMessageLabel->setText(validityHint());
        break;
    default:
        break;
    }
    // The close item made in the constructor is removed unless setShowCloseButton(true) was called
    // before the view loaded.
    if (!m_showCloseButton)
        navigationItem()->setRightBarButtonItem(nullptr);
    if (AppDelegateCalls* app = AppDelegateCalls::shared();
        app && app->isRootViewControllerIsLogin())
        showBackToMainViewButton(this);
    // Sharing is moved up while the store has not switched it on (no value yet counts as off).
    const std::optional<QString> online =
        UserDefaults::standard().string(QStringLiteral("OnlineParam"));
    if (!online || !Values::boolValue(*online)) {
        m_snsButtonTopConstraint = -40;
        layoutShareButtons();
    }
    // Sharing stays dimmed and disabled until showCode has a code.
    setSharingOffered(false);
}

void SPWInviteCodeViewController::setSharingOffered(bool offered) {
    m_weChatButton->setEnabled(offered);
    m_smsButton->setEnabled(offered);
    // Disabled buttons are dimmed to half opacity so their state is visible.
    ViewGeometry::setAlpha(m_weChatButton, offered ? 1.0 : 0.5);
    ViewGeometry::setAlpha(m_smsButton, offered ? 1.0 : 0.5);
}

void SPWInviteCodeViewController::retryInviteCode() {
    // Asks again only while no code has been shown and no request is pending, so repeated taps
    // start at most one request and a shown code is never refetched.
    if (!m_inviteCode && !m_requesting)
        getInviteCode();
}

void SPWInviteCodeViewController::getInviteCode() {
    m_requesting = true;
    auto handler = std::make_shared<SPWGetInviteCodeHandler>();
    // The family screen is recognised by the title initViews set for identity 2, so only that
    // identity sends the child's id, and only if childInfo carries a "childId".
    if (title() == familyTitle()) {
        const QJsonValue child = m_childInfo.value(QStringLiteral("childId"));
        if (!child.isUndefined())
            handler->setChildID(Values::describe(child));
    }
    handler->setupGetInviteCode();
    spw_send(this, handler,
             {.answered = [this] { m_requesting = false; },
              .success = [this](const QVariant& result) { showCode(result); },
              .failure = [this](const Error& error) { showLoadFailure(error); },
              .leavesWhenRemovedFromClass = true});
}

void SPWInviteCodeViewController::showCode(const QVariant& result) {
    const QJsonObject data = resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject());
    const QJsonValue code = data.value(QStringLiteral("inviteCode"));
    // The code may arrive as a string or a number; describe turns either into text, and any other
    // type counts as missing.
    const QString codeText =
        code.isString() || code.isDouble() ? Values::describe(code) : QString();
    // A reply without a code has nothing to show or share: it fails like a refused request
    // instead of wiping the placeholder under a validity hint.
    if (codeText.isEmpty()) {
        showLoadFailure(SPW_invalidresponseData());
        return;
    }
    // A reply without "schoolName" gives an empty string, so the school line is blanked.
    m_gardenNameLabel->setText(data.value(QStringLiteral("schoolName")).toString());
    m_inviteCodeLabel->setText(codeText);
    m_hintMessageLabel->setText(validityHint());
    // Setting m_inviteCode here is what opens the share actions and stops the retry tap from
    // asking again.
    m_inviteCode = codeText;
    setSharingOffered(true);
}

void SPWInviteCodeViewController::showLoadFailure(const Error& error) {
    // Without a code the hint says how to ask again.
    if (!m_inviteCode)
        m_hintMessageLabel->setText(retryHint());
    // The toast is shown on every failure, with or without a code already on screen.
    spw_showToastMessage(error.localizedDescription(), this);
}

QString SPWInviteCodeViewController::shareTitle() const {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    const QString school = user ? user->schoolName().value_or(QString()) : QString();
    const QString name = user ? user->name().value_or(QString()) : QString();
    switch (rowOf(identity())) {
    case 0:
        // Each title fills its slots in order: the school for a director; the school then the
        // user's name for a teacher; the user's name for everyone else.
        return fillIn(QStringLiteral("%@幼儿园园长邀请您加入APP“小苗圃”"), {school});
    case 1:
        return fillIn(QStringLiteral("%@幼儿园的%@老师邀请您加入APP“小苗圃”"), {school, name});
    default:
        return fillIn(QStringLiteral("%@邀请你加入App“小苗圃”"), {name});
    }
}

namespace {
QString shareText(const ShareText& text, int row, const QString& code, const QJsonObject& child) {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    const QString school = user ? user->schoolName().value_or(QString()) : QString();
    const QString name = user ? user->name().value_or(QString()) : QString();
    // The argument order follows the "%@" order of each row: code, school and the director's name
    // for row 0; code and school for row 1; code and the child's name from childInfo for row 2.
    QStringList arguments{code};
    if (row == 0)
        arguments << school << name;
    else if (row == 1)
        arguments << school;
    else
        arguments << child.value(QStringLiteral("childName")).toString();
    // The product's address is put into the pattern before filling.
    QString whole = text.before.toString();
    whole += productAddress();
    whole += text.after;
    return fillIn(whole, arguments);
}
} // namespace

QString SPWInviteCodeViewController::WechatShareMessage() const {
    const int row = rowOf(identity());
    // The code is read from the label, which holds the server's code once showCode ran; before
    // that it holds the dashed placeholder.
    return shareText(MessagingTexts[row], row, m_inviteCodeLabel->text(), m_childInfo);
}

QString SPWInviteCodeViewController::SMSShareMessage() const {
    const int row = rowOf(identity());
    return shareText(SmsTexts[row], row, m_inviteCodeLabel->text(), m_childInfo);
}

QString SPWInviteCodeViewController::shareMessage() const {
    return fillIn(QStringLiteral("邀请码：%@，7天有效。家园协力助孩子成长。"),
                  {m_inviteCodeLabel->text()});
}

void SPWInviteCodeViewController::inviteByWeChat() {
    // Nothing is sent until a code has arrived, even if the button were somehow enabled.
    if (!m_inviteCode)
        return;
    if (!MessagingBridge::instance().isInstalledAndSupported()) {
        spw_showToastMessage(QStringLiteral("未安装微信"), this);
        return;
    }
    ShareKit& kit = ShareKit::instance();
    // The chat target's current settings are read, changed and written back, so fields not set
    // here keep what the share kit already had.
    ShareKit::TargetSettings chat = kit.settings(ShareKit::Target::MessagingChat);
    chat.kind = ShareKit::MessageKind::Text;
    QString link = productAddress();
    // A trailing slash is dropped from the link, so "…/" becomes "…".
    if (link.endsWith(QLatin1Char('/')))
        link.chop(1);
    chat.link = link;
    chat.title = shareTitle();
    kit.setSettings(ShareKit::Target::MessagingChat, chat);
    const QPixmap picture = ImageLibrary::pixmap(QStringLiteral("shareImage"), QSizeF(120, 120));
    kit.post(ShareKit::Target::MessagingChat, WechatShareMessage(),
             Image(picture.toImage(), picture.devicePixelRatio()), [](int responseCode) {
                 // Only a sent result is logged; other response codes are ignored silently.
                 if (responseCode == ShareKit::SentCode)
                     SPWLogConsole(QStringLiteral("分享成功！"));
             });
}

void SPWInviteCodeViewController::inviteBySMS() {
    if (!m_inviteCode)
        return;
    if (!MessageComposeViewController::canSendText()) {
        spw_showToastMessage(QStringLiteral("此设备不支持发送短信"), this);
        return;
    }
    auto* composer = new MessageComposeViewController;
    composer->setBarTintColor(Qt::white);
    // This screen is the composer's delegate, so messageComposeDidFinish closes it.
    composer->setMessageComposeDelegate(this);
    composer->setBody(SMSShareMessage());
    presentViewController(composer, true);
}

void SPWInviteCodeViewController::messageComposeDidFinish(MessageComposeViewController*,
                                                          MessageComposeViewController::Result) {
    // The composer is dismissed the same way whether the message was sent, cancelled or failed.
    dismissViewController(true);
}

void SPWInviteCodeViewController::closeAction() {
    // Leads into the home screen through the app delegate; without one the tap does nothing.
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterMainViewController();
}
