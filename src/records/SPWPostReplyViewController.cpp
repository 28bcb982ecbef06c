/*
 * Shows the reply form as five fixed rows. They are built once in viewDidLoad, handed back by
 * index in cellForRow and sized by heightForRow. showReply makes the screen from the storyboard,
 * sets its review and pushes it; updateView then fills the recipient and suggestion labels from
 * that review. Sending goes through commitAction, which refuses empty text with a toast, and then
 * reply, which posts the text with the review's ID and the session's uid and closes the form on
 * success. Focusing the text view adds a tap gesture, and commitAction removes it before sending.
 */
#include "records/SPWPostReplyViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWReplyReviewHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/TapGesture.h"

#include <QEvent>

namespace {
// Both updateView and suggestionHeight take 2 * Margin off the screen's width, so the label is as
// wide as the width it was measured at.
constexpr int Margin = 10;
// The suggestion is drawn with this much room between its lines.
constexpr qreal SuggestionLineSpacing = 5;

QFont suggestionFont() {
    return SPWFormPage::font(14);
}

TableViewCell* whiteRow() {
    auto* cell = new TableViewCell;
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    return cell;
}

Label* rowLabel(TableViewCell* cell, const QString& text, const QColor& color) {
    auto* label = new Label(text, cell);
    label->setFont(SPWFormPage::font(14));
    label->setTextColor(color);
    return label;
}
} // namespace

SPWPostReplyViewController::SPWPostReplyViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("回复评价"));
}

void SPWPostReplyViewController::showReply(ViewController* from,
                                           const std::shared_ptr<SPWReview>& review) {
    // Nothing happens without a navigation controller or a review, or if the storyboard cannot
    // make the screen.
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation || !review)
        return;
    auto* screen = Storyboard::make<SPWPostReplyViewController>();
    if (!screen)
        return;
    // The review is set before the push, because viewDidLoad reads it only once, through
    // updateView.
    screen->setReview(review);
    from->pushScreen(screen);
}

void SPWPostReplyViewController::viewDidLoad() {
    TableView* table = tableView();
    table->setAllowsSelection(false);
    // Row contents are placed once, at the table's width at load time.
    const int width = table->width();

    TableViewCell* toRow = whiteRow();
    m_toLabel = rowLabel(toRow, QString(), SPWFormPage::textColor());
    m_toLabel->setObjectName(QStringLiteral("toLabel"));
    m_toLabel->setGeometry(Margin, 0, width - 2 * Margin, 35);

    TableViewCell* reviewRow = whiteRow();
    m_reviewContentLabel = rowLabel(reviewRow, QString(), SPWMidText);
    m_reviewContentLabel->setObjectName(QStringLiteral("reviewContentLabel"));
    m_reviewContentLabel->setFont(suggestionFont());
    // The label uses the same font and line spacing that suggestionHeight measures with, so its
    // frame fits its text.
    m_reviewContentLabel->setNumberOfLines(0);
    m_reviewContentLabel->setLineSpacing(SuggestionLineSpacing);

    auto* titleRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(titleRow, SPWPageGrey);
    Label* title = rowLabel(titleRow, QStringLiteral("回复内容"), SPWFormPage::hintColor());
    title->setGeometry(Margin, 0, width - 2 * Margin, 35);

    TableViewCell* textRow = whiteRow();
    m_replyTextView = new TextView(textRow);
    m_replyTextView->setObjectName(QStringLiteral("replyTextView"));
    m_replyTextView->setFont(SPWFormPage::font(15));
    m_replyTextView->setPlaceholder(QStringLiteral("请输入回复内容"));
    m_replyTextView->setFrameShape(QFrame::NoFrame);
    m_replyTextView->setGeometry(Margin, 4, width - 2 * Margin, 92);
    // The filter is what lets eventFilter see the text view gain focus.
    m_replyTextView->installEventFilter(this);

    auto* buttonRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(buttonRow, SPWPageGrey);
    m_commitButton = new SPWBlueButton(buttonRow);
    m_commitButton->setObjectName(QStringLiteral("commitButton"));
    m_commitButton->setTitle(QStringLiteral("发送"));
    m_commitButton->setGeometry(15, 18, width - 30, 44);
    // The button holds only a guarded pointer, so a tap after the screen is gone does nothing.
    QPointer<SPWPostReplyViewController> weakSelf(this);
    m_commitButton->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->commitAction();
    });
    // This order fixes the indexes that heightForRow switches on: 0 recipient, 1 suggestion, 2
    // title, 3 text, 4 button.
    m_rows = {toRow, reviewRow, titleRow, textRow, buttonRow};
    updateView();
    table->reloadData();
}

void SPWPostReplyViewController::updateView() {
    // A missing review or a missing name puts an empty string into the line instead of failing.
    const QString childName = m_review ? m_review->childName().value_or(QString()) : QString();
    const QString parentName = m_review ? m_review->parentName().value_or(QString()) : QString();
    m_toLabel->setText(QStringLiteral("To：%1的家长%2").arg(childName, parentName));
    m_reviewContentLabel->setText(m_review ? m_review->suggestion().value_or(QString())
                                           : QString());
    // The height is rounded up so the last line is not clipped.
    m_reviewContentLabel->setGeometry(Margin, 15, int(ScreenMetrics::width()) - 2 * Margin,
                                      int(std::ceil(suggestionHeight())));
}

qreal SPWPostReplyViewController::suggestionHeight() const {
    const QString text = m_review ? m_review->suggestion().value_or(QString()) : QString();
    // An empty or absent suggestion takes no height, which leaves row 1 at just its 30 pixels of
    // padding.
    if (text.isEmpty())
        return 0;
    return Label::textHeight(text, suggestionFont(), ScreenMetrics::width() - 2 * Margin,
                             SuggestionLineSpacing);
}

bool SPWPostReplyViewController::eventFilter(QObject* watched, QEvent* event) {
    // Editing the reply: a tap elsewhere on the screen ends it.
    if (event->type() == QEvent::FocusIn && watched == m_replyTextView)
        addTapGesture(this);
    return TableViewController::eventFilter(watched, event);
}

void SPWPostReplyViewController::commitAction() {
    if (m_replyTextView->text().isEmpty()) {
        spw_showToastMessage(QStringLiteral("请输入回复内容"), this);
        return;
    }
    // This undoes the tap gesture that eventFilter added when editing began.
    removeTapGesture(this);
    reply();
}

void SPWPostReplyViewController::reply() {
    auto handler = std::make_shared<SPWReplyReviewHandler>();
    // Without a review, the ID goes as nullopt.
    handler->setupGetReplyWithReviewID(m_review ? m_review->reviewID() : std::nullopt,
                                       m_replyTextView->text(),
                                       SPWSession::sharedInstance()->uid());
    // Only a success callback is given, and it closes the form.
    spw_send(this, handler, {.success = [this](const QVariant&) { spw_closeSentForm(this); }});
}

int SPWPostReplyViewController::numberOfRows(TableView*, int) {
    return int(m_rows.size());
}

TableViewCell* SPWPostReplyViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // value() gives nullptr for an index outside the five rows.
    return m_rows.value(indexPath.row);
}

qreal SPWPostReplyViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    // Row 1 is the suggestion plus 15 above (the label's y) and 15 below, so a 40-high suggestion
    // gives 70. Row 3 holds the 92-high text view at y 4, and rows 0 and 2 take the default.
    switch (indexPath.row) {
    case 1:
        return suggestionHeight() + 30;
    case 3:
        return 100;
    case 4:
        return 70;
    default:
        return 35;
    }
}
