/*
 * Builds and runs the broadcast form. createView lays out a text card with a prompt laid over it,
 * an audience card with two choice boxes, and the send button. viewDidLoad then sets the default
 * audience, hides the audience card for anyone but a director, and places the send button under
 * whichever card stays visible. An event filter watches the text view's focus to hide and restore
 * the prompt. The send button refuses an empty text; otherwise the text is posted with
 * m_strIsSelectAll as its type. viewDidLoad needs every widget createView makes.
 */
#include "family/SPWPostMessageViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWSendPushMessageHandler.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/TapGesture.h"

#include <QEvent>

namespace {
// Layout sizes in points. The audience card starts 12 below the text card, at 12 + 200 + 12 = 224.
constexpr int Margin = 12;
constexpr int TextCardTop = 12;
constexpr int TextCardHeight = 200;
constexpr int AudienceHeight = 52;
constexpr int OptionSide = 30;

Label* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new Label(text, parent);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}
} // namespace

SPWPostMessageViewController::SPWPostMessageViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("发布通知"));
}

QWidget* SPWPostMessageViewController::createView() {
    // The form helper receives the page's name and grey background. It supplies the content
    // widget, the width, the main button and the final view.
    SPWFormPage page(QStringLiteral("SPWPostMessageViewController"), SPWPageGrey);
    QWidget* content = page.content();
    const int width = page.width();

    auto* textCard = new QWidget(content);
    ViewGeometry::setFrame(textCard,
                           QRectF(Margin, TextCardTop, width - 2 * Margin, TextCardHeight));
    SPWFormPage::styleCard(textCard);
    m_contentTextView = new TextView(textCard);
    m_contentTextView->setObjectName(QStringLiteral("contentTextView"));
    m_contentTextView->setFont(SPWFormPage::font(15));
    QPalette palette = m_contentTextView->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, SPWFormPage::textColor());
    m_contentTextView->setPalette(palette);
    m_contentTextView->viewport()->setAutoFillBackground(false);
    m_contentTextView->setLineSpacing(6);
    // The text view is inset 10 on each side and 8 at top and bottom within its card: for a card
    // of width w it is w - 20 wide and 184 tall.
    ViewGeometry::setFrame(m_contentTextView,
                           QRectF(10, 8, width - 2 * Margin - 20, TextCardHeight - 16));
    // Focus events now reach eventFilter, which drives the prompt. The destructor removes this
    // filter again.
    m_contentTextView->installEventFilter(this);
    // The prompt sits where the first line of text begins.
    m_promptLabel = makeLabel(QStringLiteral("请输入要发布的通知内容"), SPWFormPage::font(15),
                              SPWFormPage::hintColor(), textCard);
    m_promptLabel->setObjectName(QStringLiteral("promptLabel"));
    // Taps pass through the prompt to the text view beneath it.
    m_promptLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewGeometry::setFrame(m_promptLabel, QRectF(15, 12, width - 2 * Margin - 30, 22));

    m_audienceCard = new QWidget(content);
    m_audienceCard->setObjectName(QStringLiteral("audienceCard"));
    ViewGeometry::setFrame(m_audienceCard, QRectF(Margin, TextCardTop + TextCardHeight + 12,
                                                  width - 2 * Margin, AudienceHeight));
    SPWFormPage::styleCard(m_audienceCard);
    Label* caption = makeLabel(QStringLiteral("发送给"), SPWFormPage::font(15),
                               SPWFormPage::textColor(), m_audienceCard);
    ViewGeometry::setFrame(caption, QRectF(15, 0, 60, AudienceHeight));
    // Builds one audience choice: a 30-point box centred vertically ((52 - 30) / 2 = 11 from the
    // top) with an 80-point label to its right. Both are stored in the members passed in.
    const auto option = [this](const QString& name, const QString& text, qreal left,
                               QPointer<Button>& button, QPointer<Label>& label) {
        button = new Button(m_audienceCard);
        button->setObjectName(name);
        ViewGeometry::setFrame(
            button, QRectF(left, (AudienceHeight - OptionSide) / 2.0, OptionSide, OptionSide));
        label = makeLabel(text, SPWFormPage::font(15), SPWFormPage::textColor(), m_audienceCard);
        label->setObjectName(name + QStringLiteral("Label"));
        ViewGeometry::setFrame(label, QRectF(left + OptionSide, 0, 80, AudienceHeight));
        // The words choose as the box does.
        QPointer<Button> target = button;
        auto* tap = new TapGestureRecognizer(
            [this, target](TapGestureRecognizer*) {
                if (target)
                    ChooseAllVisible(target);
            },
            label);
        tap->attach(label);
    };
    option(QStringLiteral("AllVisibleButton"), QStringLiteral("所有人"), 90, m_allVisibleButton,
           m_allVisibleLabel);
    option(QStringLiteral("TeacherVisibleButton"), QStringLiteral("仅老师"), 200,
           m_teacherVisibleButton, m_teacherVisibleLabel);

    // Its top is set only in viewDidLoad, once it is known which card sits above it.
    m_sendButton = page.addMainButton(QStringLiteral("发 布"), Margin, 0);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    return page.view();
}

void SPWPostMessageViewController::viewDidLoad() {
    // A director's default audience is everyone.
    m_strIsSelectAll = QStringLiteral("1");
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    const QString identity = user ? user->identity().value_or(QString()) : QString();
    // Only a director chooses; a teacher's broadcast goes to the class.
    const bool director = !identity.isEmpty() && Values::integerValue(QStringView(identity)) == 0;
    if (!director) {
        // A non-director's broadcast is sent with an empty type.
        m_strIsSelectAll = QString();
        for (QWidget* part : {static_cast<QWidget*>(m_allVisibleButton),
                              static_cast<QWidget*>(m_teacherVisibleButton),
                              static_cast<QWidget*>(m_allVisibleLabel),
                              static_cast<QWidget*>(m_teacherVisibleLabel)})
            part->hide();
        m_audienceCard->hide();
    }
    // The initial images match the default: everyone chosen, teachers only not chosen.
    m_allVisibleButton->setImage(ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-xuanzhong")));
    m_teacherVisibleButton->setImage(
        ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-weixuanzhong")));
    m_allVisibleButton->addTouchUpInside([this] { ChooseAllVisible(m_allVisibleButton); });
    m_teacherVisibleButton->addTouchUpInside([this] { ChooseAllVisible(m_teacherVisibleButton); });

    // Example: without the audience card the button's top is the text card's bottom 212 + 28 =
    // 240; with the card it is 224 + 52 + 28 = 304.
    const QWidget* above = director ? m_audienceCard.data() : m_contentTextView->parentWidget();
    ViewGeometry::setTop(m_sendButton, ViewGeometry::bottom(above) + 28);
    m_sendButton->addTouchUpInside([this] { postAction(); });
}

void SPWPostMessageViewController::ChooseAllVisible(Button* sender) {
    // Any sender other than the everyone box, the teachers box included, chooses "2". The two
    // images always show opposite states.
    const bool everyone = sender == m_allVisibleButton;
    m_strIsSelectAll = everyone ? QStringLiteral("1") : QStringLiteral("2");
    const QPixmap chosen = ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-xuanzhong"));
    const QPixmap other = ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-weixuanzhong"));
    m_allVisibleButton->setImage(everyone ? chosen : other);
    m_teacherVisibleButton->setImage(everyone ? other : chosen);
}

SPWPostMessageViewController::~SPWPostMessageViewController() {
    // The view outlives this part of the controller: the text view's last focus event must not
    // reach a filter whose members are already gone.
    if (m_contentTextView)
        m_contentTextView->removeEventFilter(this);
}

bool SPWPostMessageViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only the focus of the live text view matters. The type test comes first: comparing with
    // the guarded pointer casts to the text view, which a widget being destroyed no longer is.
    const bool focus = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
    if (focus && qobject_cast<TextView*>(watched) && watched == m_contentTextView) {
        if (event->type() == QEvent::FocusIn)
            didBeginEditing();
        else if (event->type() == QEvent::FocusOut)
            didEndEditing();
    }
    // This filter only observes; the base class decides whether the event goes on.
    return ViewController::eventFilter(watched, event);
}

void SPWPostMessageViewController::didBeginEditing() {
    m_promptLabel->hide();
    addTapGesture(this);
}

void SPWPostMessageViewController::didEndEditing() {
    // The prompt returns only when the text view is left empty.
    if (m_contentTextView->text().isEmpty())
        m_promptLabel->show();
}

void SPWPostMessageViewController::postAction() {
    // The emptiness test is made on the text as the view returns it; nothing here trims it.
    if (m_contentTextView->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入内容"), this);
        return;
    }
    postBroadcast();
}

void SPWPostMessageViewController::postBroadcast() {
    // Focus is dropped before sending. The focus-out handler sees a non-empty text, so the prompt
    // stays hidden.
    m_contentTextView->clearFocus();
    removeTapGesture(this);
    auto handler = std::make_shared<SPWSendPushMessageHandler>();
    handler->setupSendPushMessageContent(m_contentTextView->text(), m_strIsSelectAll);
    // On success the form closes through the shared helper. The removal flag is handed to the same
    // helper, which decides what a removed class means.
    spw_send(this, handler,
             {.success = [this](const QVariant&) { spw_closeSentForm(this); },
              .leavesWhenRemovedFromClass = true});
}

// Every member is a guarded pointer, so these accessors return nullptr once their widget is
// destroyed.
TextView* SPWPostMessageViewController::contentTextView() const {
    return m_contentTextView;
}

Button* SPWPostMessageViewController::AllVisibleButton() const {
    return m_allVisibleButton;
}

Button* SPWPostMessageViewController::TeacherVisibleButton() const {
    return m_teacherVisibleButton;
}

Label* SPWPostMessageViewController::AllVisibleLabel() const {
    return m_allVisibleLabel;
}

Label* SPWPostMessageViewController::TeacherVisibleLabel() const {
    return m_teacherVisibleLabel;
}

Label* SPWPostMessageViewController::promptLabel() const {
    return m_promptLabel;
}

SPWBlueButton* SPWPostMessageViewController::sendButton() const {
    return m_sendButton;
}
