/*
 * Builds the monthly rating form as six fixed rows in viewDidLoad: the month title, three star
 * rows from ratingRow, the suggestion box and the send button, with heights looked up by index in
 * RowHeights. commitAction runs check on the current values and either shows the first failure as
 * a toast or calls postReview. postReview sends the three ratings and the suggestion with the
 * logged-in user's uid and current child ID, and closes the form on success. Keyboard
 * notifications show and hide m_clearView, and tapping it calls HiddenClearView. The keyboard
 * observers are removed in the destructor.
 */
#include "records/SPWRatingViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWPostReviewHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWStarRatingView.h"

namespace {
constexpr qreal Margin = 15;
// There is one height per row, in m_rows order. Index 1 also sizes the label and centres the stars
// in every rating row, so all three star rows share 56.
const qreal RowHeights[] = {54, 56, 56, 56, 170, 90};
} // namespace

SPWRatingViewController::SPWRatingViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("每月评价"));
}

SPWRatingViewController::~SPWRatingViewController() {
    // The observers added in viewDidLoad capture this, so they have to be removed before the
    // object goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The month comes from Clock in Clock's time zone, so March gives 2 and January gives 12.
int SPWRatingViewController::GetLastMonth() {
    const int month = Clock::now().toTimeZone(Clock::timeZone()).date().month();
    return month == 1 ? 12 : month - 1;
}

std::optional<QString> SPWRatingViewController::check(qint64 childStatus, int teacherRating,
                                                      int mealRating, int schoolBusRating,
                                                      const QString& suggestion) {
    // The status is checked first, so a child outside the class gets that message even when every
    // field is filled. After that the ratings are checked in order: teacher 3, meal 0, bus 0
    // reports the meal.
    if (childStatus == 3 || childStatus == 2)
        return QStringLiteral("孩子已经不属于本班,不能查阅/无法提交");
    if (teacherRating < 1)
        return QStringLiteral("请对老师进行评价");
    if (mealRating < 1)
        return QStringLiteral("请对食物进行评价");
    if (schoolBusRating < 1)
        return QStringLiteral("请对班车进行评价");
    if (suggestion.isEmpty())
        return QStringLiteral("请输入评价内容");
    return std::nullopt;
}

// This sets control to the new star view, so the caller's member points at it. The label sits 90
// wide at the left and the stars start at x 110, centred vertically: a 20-high star view sits at y
// 18.
TableViewCell* SPWRatingViewController::ratingRow(const QString& title,
                                                  SPWStarRatingView*& control) {
    auto* cell = new TableViewCell;
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    auto* label = new Label(title, cell);
    label->setFont(SPWFormPage::font(16));
    label->setTextColor(SPWFormPage::textColor());
    label->setGeometry(int(Margin), 0, 90, int(RowHeights[1]));
    control = new SPWStarRatingView(cell);
    const QSize size = control->sizeHint();
    control->setGeometry(110, (int(RowHeights[1]) - size.height()) / 2, size.width(),
                         size.height());
    return cell;
}

void SPWRatingViewController::viewDidLoad() {
    TableView* table = tableView();
    const int width = table->width();
    table->setAllowsSelection(false);

    auto* monthRow = new TableViewCell;
    // The month is fixed when the view loads.
    m_monthLabel = new Label(QStringLiteral("%1月评分").arg(GetLastMonth()), monthRow);
    m_monthLabel->setObjectName(QStringLiteral("monthLabel"));
    m_monthLabel->setFont(SPWFormPage::font(17, true));
    m_monthLabel->setTextColor(SPWBlueButton::mainColor());
    m_monthLabel->setGeometry(int(Margin), 14, width - 30, 30);
    ViewGeometry::setBackgroundColor(monthRow, SPWPageGrey);
    m_rows.append(monthRow);
    m_rows.append(ratingRow(QStringLiteral("老师评分"), m_teacherRatingView));
    m_rows.append(ratingRow(QStringLiteral("伙食评分"), m_foodRatingView));
    m_rows.append(ratingRow(QStringLiteral("校车评分"), m_busRatingView));
    // These three members are only set once the ratingRow calls above have run.
    m_teacherRatingView->setObjectName(QStringLiteral("teacherRatingView"));
    m_foodRatingView->setObjectName(QStringLiteral("foodRatingView"));
    m_busRatingView->setObjectName(QStringLiteral("busRatingView"));

    auto* suggestionRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(suggestionRow, SPWPageGrey);
    m_ratingContentView = new TextView(suggestionRow);
    m_ratingContentView->setObjectName(QStringLiteral("ratingContentView"));
    m_ratingContentView->setPlaceholder(QStringLiteral("写下你对我们的意见~"));
    m_ratingContentView->setFont(SPWFormPage::font(15));
    // The box starts 12 down and fills the rest of the 170-high row, so it is 158 high.
    m_ratingContentView->setGeometry(int(Margin), 12, width - 30, int(RowHeights[4]) - 12);
    SPWFormPage::styleCard(m_ratingContentView);
    // The suggestion has no length limit.
    m_ratingContentView->setShouldChangeText([](int, int, const QString&) { return true; });
    m_rows.append(suggestionRow);

    auto* buttonRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(buttonRow, SPWPageGrey);
    m_commitButton = new SPWBlueButton(buttonRow);
    m_commitButton->setObjectName(QStringLiteral("commitButton"));
    m_commitButton->setTitle(QStringLiteral("提交"));
    m_commitButton->setGeometry(int(Margin), 25, width - 30, 44);
    QPointer<SPWRatingViewController> weakSelf(this);
    m_commitButton->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->commitAction();
    });
    m_rows.append(buttonRow);

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Only the height of the keyboard's end frame is used, to size the cover.
    center.addObserver(this, Keyboard::DidShowNotification, nullptr,
                       [this](const Notification& note) {
                           keyboardWasShown(note.userInfo.value(Keyboard::FrameEndKey).toRectF());
                       });
    center.addObserver(this, Keyboard::DidHideNotification, nullptr,
                       [this](const Notification&) { keyboardWasHidden(); });

    // The cover starts hidden and zero high until the keyboard shows.
    m_clearView = new QWidget(table);
    m_clearView->setObjectName(QStringLiteral("clearView"));
    m_clearView->setGeometry(0, 0, width, 0);
    // Taps on the cover end there: the rows beneath it are not touched.
    m_clearView->setAttribute(Qt::WA_NoMousePropagation);
    m_clearView->hide();
    auto* tap = new TapGestureRecognizer([weakSelf](TapGestureRecognizer*) {
        if (weakSelf)
            weakSelf->HiddenClearView();
    });
    // The recognizer is parented to the controller so it is deleted with it, and its callback
    // holds only weakSelf.
    tap->setParent(this);
    tap->attach(m_clearView);
    table->reloadData();
}

void SPWRatingViewController::viewWillDisappear(bool animated) {
    TableViewController::viewWillDisappear(animated);
    // Focus leaves the suggestion box as the screen goes.
    if (m_ratingContentView)
        m_ratingContentView->clearFocus();
}

void SPWRatingViewController::keyboardWasShown(const QRectF& frame) {
    if (!m_clearView)
        return;
    QWidget* page = view();
    // The cover is as tall as the page less the keyboard, never below 0: a 667 page and a 260
    // keyboard give 407. raise keeps it above the rows.
    m_clearView->setGeometry(0, 0, page->width(), qMax(0, page->height() - int(frame.height())));
    m_clearView->show();
    m_clearView->raise();
}

void SPWRatingViewController::keyboardWasHidden() {
    if (m_clearView && m_clearView->isVisible())
        m_clearView->hide();
}

void SPWRatingViewController::HiddenClearView() {
    if (m_clearView)
        m_clearView->hide();
    // The text view is used without a check, so this needs viewDidLoad to have run.
    m_ratingContentView->clearFocus();
}

void SPWRatingViewController::commitAction() {
    // The values are read straight from the star views, and check treats anything below 1 as no
    // rating.
    const auto failure =
        check(m_childStatus, m_teacherRatingView->value(), m_foodRatingView->value(),
              m_busRatingView->value(), m_ratingContentView->text());
    if (failure) {
        spw_showToastMessage(*failure, this);
        return;
    }
    postReview();
}

void SPWRatingViewController::postReview() {
    // Without a logged-in user, both uid and child ID go as nullopt.
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWPostReviewHandler>();
    handler->setSugestion(m_ratingContentView->text());
    handler->setupWithPostReview(
        user ? user->uid() : std::nullopt, user ? user->nowChildID() : std::nullopt,
        m_teacherRatingView->value(), m_foodRatingView->value(), m_busRatingView->value());
    spw_send(this, handler, {.success = [this](const QVariant&) { spw_closeSentForm(this); }});
}

int SPWRatingViewController::numberOfRows(TableView*, int) {
    return int(m_rows.size());
}

TableViewCell* SPWRatingViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    return m_rows.value(indexPath.row);
}

qreal SPWRatingViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    // qBound keeps rows past 5 at the button's height and negative rows at the first height, so
    // row 7 gets 90.
    return RowHeights[qBound(0, indexPath.row, 5)];
}
