/*
 * Builds the about page in code and wires up its taps. createView lays out the logo, the name, the
 * version label and a white card of three caption-and-button rows. viewDidLoad needs those buttons
 * to exist; it fills in the version and connects the taps. The phone and website texts come from
 * deployment settings. A tap on the phone opens a confirmation alert whose answer comes back to
 * alertViewClickedButtonAtIndex, a tap on the site opens it, and the agreement row follows a
 * segue.
 */
#include "account/SPWAboutViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/Block.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"

#include <QJsonObject>
#include <QLabel>
#include <QUrl>

namespace {
QString setting(const QString& key) {
    return DeploymentSettings::instance().value(key).toString();
}

// One row of the white card: a caption on the left and its button filling the rest.
Button* addRow(QWidget* card, int top, const QString& caption, const QString& name) {
    auto* label = new Label(caption, card);
    label->setFont(SPWFormPage::font(16));
    label->setTextColor(SPWFormPage::textColor());
    label->setGeometry(16, top, 100, 50);
    auto* button = new Button(card);
    button->setObjectName(name);
    button->setTitleFont(SPWFormPage::font(15));
    button->setTitleColor(SPWBlueButton::mainColor());
    button->setTitleColor(SPWPressedLinkText, Button::State::Highlighted);
    // The button starts at 110 and stops 16 short of the card's right edge, so on a 343-wide card
    // it is 343 - 126 = 217 wide.
    button->setGeometry(110, top, card->width() - 126, 50);
    return button;
}
} // namespace

SPWAboutViewController::SPWAboutViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("关于我们"));
}

QWidget* SPWAboutViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, SPWPageGrey);
    const int width = page->width();

    auto* logo = new QLabel(page);
    logo->setPixmap(ImageLibrary::pixmap(QStringLiteral("login-logo"), QSizeF(84, 84)));
    // Centred by hand: on a 375-wide page the logo's left edge is (375 - 84) / 2 = 145.
    logo->setGeometry((width - 84) / 2, 40, 84, 84);
    auto* name = new Label(QStringLiteral("小苗圃"), page);
    name->setFont(SPWFormPage::font(20, true));
    name->setTextColor(SPWFormPage::textColor());
    name->setAlignment(Qt::AlignCenter);
    name->setGeometry(0, 136, width, 28);
    m_versionLabel = new Label(page);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setFont(SPWFormPage::font(14));
    m_versionLabel->setTextColor(SPWFormPage::hintColor());
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setGeometry(0, 166, width, 22);

    auto* card = new QWidget(page);
    // The height of 152 holds three 50-high rows plus two 1-high dividers at 50 and 101, which is
    // why the rows start at 0, 51 and 102.
    card->setGeometry(16, 216, width - 32, 152);
    SPWFormPage::styleCard(card);
    m_phoneButton = addRow(card, 0, QStringLiteral("客服电话"), QStringLiteral("phoneButton"));
    // The button's title is the dialled number itself, since CallPhone and the alert both read it
    // back from there.
    m_phoneButton->setTitle(setting(QStringLiteral("about/servicePhone")));
    m_linkButton = addRow(card, 51, QStringLiteral("官方网站"), QStringLiteral("linkButton"));
    m_linkButton->setTitle(setting(QStringLiteral("about/website")));
    m_agreementButton =
        addRow(card, 102, QStringLiteral("用户协议"), QStringLiteral("agreementButton"));
    m_agreementButton->setTitle(QStringLiteral("查看"));
    for (int top : {50, 101}) {
        auto* divider = new QWidget(card);
        ViewGeometry::setBackgroundColor(divider, SPWCardDividerGrey);
        divider->setGeometry(16, top, card->width() - 32, 1);
    }

    auto* copyright = new Label(QStringLiteral("© 2026 小苗圃 版权所有"), page);
    copyright->setFont(SPWFormPage::font(12));
    copyright->setTextColor(SPWFormPage::hintColor());
    copyright->setAlignment(Qt::AlignCenter);
    copyright->setGeometry(0, 540, width, 20);
    return page;
}

void SPWAboutViewController::viewDidLoad() {
    // Runs after createView, so the version label and all three buttons already exist.
    CreateVersionNum();
    m_phoneButton->addTouchUpInside([this] { CallPhone(); });
    m_linkButton->addTouchUpInside([this] { AccessLink(); });
    m_agreementButton->addTouchUpInside(
        [this] { performSegue(QStringLiteral("SPWUserAgreementSegue")); });
}

void SPWAboutViewController::CreateVersionNum() {
    const QVariantMap info = Bundle::infoDictionary();
    // The whole info dictionary is logged before the short version is read. If that key is absent,
    // the label shows just the prefix.
    SPWLogConsole(Values::describe(QJsonValue(QJsonObject::fromVariantMap(info))));
    m_versionLabel->setText(QStringLiteral("版本v") +
                            info.value(QStringLiteral("CFBundleShortVersionString")).toString());
}

AlertView* SPWAboutViewController::CallPhone() {
    auto* alert = new AlertView(QString(), m_phoneButton->title(), QStringLiteral("取消"),
                                {QStringLiteral("呼叫")});
    // The alert may answer after the controller is gone; the guarded pointer turns that answer
    // into nothing.
    QPointer<SPWAboutViewController> weakSelf(this);
    callBlock(alert, [weakSelf](AlertView* shown, int index) {
        if (weakSelf)
            weakSelf->alertViewClickedButtonAtIndex(shown, index);
    });
    alert->show();
    return alert;
}

void SPWAboutViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // Only the button at index 1 dials; any other index does nothing. The number comes from the
    // alert's message, which CallPhone copied from the phone button's title.
    if (buttonIndex != 1)
        return;
    // Only the number's dialable characters reach the dialler.
    Application::shared()->openURL(
        QUrl(QStringLiteral("tel://%1").arg(SPWTools::dialableNumber(alertView->message()))));
}

void SPWAboutViewController::AccessLink() {
    Application::shared()->openURL(QUrl(QStringLiteral("http://%1").arg(m_linkButton->title())));
}
