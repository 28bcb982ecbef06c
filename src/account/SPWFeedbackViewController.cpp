/*
 * Builds the feedback page and sends its text to the server. createView lays out a grey page at
 * fixed offsets: a hint label, a card holding the text view, and the submit button. viewDidLoad
 * then wires the text view's change veto, the button and a tap that ends editing. It relies on
 * createView having made m_textView and m_commitButton first. Submitting checks that the text is
 * not empty and within MaxLength, then sends an SPWFeedbackHandler; on success the screen is
 * popped and a toast is shown.
 */
#include "account/SPWFeedbackViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWTextSize.h"
#include "models/handlers/SPWFeedbackHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
QString tooLong() {
    return QStringLiteral("超过最大字数限制");
}
} // namespace

SPWFeedbackViewController::SPWFeedbackViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("意见反馈"));
}

QWidget* SPWFeedbackViewController::createView() {
    auto* page = new QWidget;
    setUpPage(page, SPWPageGrey);
    // Every row is inset 16 on each side, so a 375-wide page gives rows 343 wide.
    const int width = page->width();
    auto* note = new Label(QStringLiteral("您的每一条意见，都会帮助小苗圃做得更好"), page);
    note->setFont(SPWFormPage::font(14));
    note->setTextColor(SPWFormPage::hintColor());
    note->setGeometry(16, 14, width - 32, 22);

    auto* card = new QWidget(page);
    // The text view sits 10 inside the card, so it is card width minus 20 and 170 high.
    card->setGeometry(16, 44, width - 32, 190);
    SPWFormPage::styleCard(card);
    m_textView = new TextView(card);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setGeometry(10, 10, card->width() - 20, card->height() - 20);
    m_textView->setFont(SPWFormPage::font(16));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: %1; }")
                                  .arg(SPWDarkText.name()));

    m_commitButton = new SPWBlueButton(page);
    m_commitButton->setObjectName(QStringLiteral("commitButton"));
    m_commitButton->setTitle(QStringLiteral("提 交"));
    // The button starts at 262, which is 28 below the card's bottom edge at 234.
    m_commitButton->setGeometry(16, 262, width - 32, 46);
    return page;
}

void SPWFeedbackViewController::viewDidLoad() {
    m_textView->setPlaceholder(QStringLiteral("请输入您的反馈意见, 最多不超过100个字"));
    m_textView->setShouldChangeText([this](int position, int length, const QString& replacement) {
        return shouldChangeText(position, length, replacement);
    });
    m_commitButton->addTouchUpInside([this] { commitAction(); });
    // A touch outside the text ends editing.
    auto* tap = new TapGestureRecognizer(
        [this](TapGestureRecognizer* recognizer) {
            const QPoint at = recognizer->location();
            // childAt gives the deepest child under the touch, or null on bare page. Editing ends
            // for null and for anything outside the text view; a touch inside the text view or its
            // children keeps the focus.
            QWidget* touched = view()->childAt(at);
            if (!touched || (touched != m_textView && !m_textView->isAncestorOf(touched)))
                m_textView->clearFocus();
        },
        this);
    tap->attach(view());
}

bool SPWFeedbackViewController::shouldChangeText(int position, int length,
                                                 const QString& replacement) {
    Q_UNUSED(position);
    Q_UNUSED(length);
    // An empty replacement is a deletion, so it passes without measuring.
    if (replacement.isEmpty())
        return true;
    // The text view asks with the change already in its text, and undoes what is refused.
    if (m_textView->text().size() > MaxLength) {
        // With MaxLength 100, a text that reaches 101 characters is refused and the toast is
        // shown.
        spw_showToastMessage(tooLong(), this);
        return false;
    }
    return true;
}

int SPWFeedbackViewController::GetStringCharSize(const QString& text) {
    return SPWTextSize::charSize(text);
}

void SPWFeedbackViewController::commitAction() {
    const QString text = m_textView->text();
    if (text.isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入反馈内容"), this);
        return;
    }
    // Unlike the typing veto, which compares the QString length, this check counts with
    // SPWTextSize::charSize.
    if (GetStringCharSize(text) > MaxLength) {
        spw_showToastMessage(tooLong(), this);
        return;
    }
    commitFeedback();
}

void SPWFeedbackViewController::commitFeedback() {
    // Each submit builds a new handler around the text as it stands now.
    auto handler = std::make_shared<SPWFeedbackHandler>();
    handler->setupFeedback(m_textView->text());
    spw_send(this, handler, {.success = [this](const QVariant&) {
                 // The toast goes on the window, so that it stays over the screen below.
                 QWidget* window = view()->window();
                 // If there is no navigation controller, nothing is popped, but the toast is still
                 // shown on the window taken above.
                 if (NavigationController* navigation = navigationController())
                     navigation->popViewController(true);
                 spw_showToastMessageInView(QStringLiteral("提交成功"), window);
             }});
}
