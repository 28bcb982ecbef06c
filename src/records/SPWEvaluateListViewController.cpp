/*
 * Drives the director's review list. The constructor gives the review pages a request factory that
 * builds a by-school evaluation request from the logged-in user's school, the current sort code,
 * the month moment and the page number, so every page asks with the filter in force at that
 * moment. viewDidLoad builds the sort bar, a month picker on the application window and the table,
 * then makes this controller the table's source and delegate. Sorting, picking a month and each
 * appearance change the kept sort or month and call startOver, which restarts the pages under the
 * key "sort/month". Rows come from the pages' reviews and are built and measured by the shared
 * director-review rows.
 */
#include "records/SPWEvaluateListViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWEvaluationBySchoolHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWDirectorReviewRows.h"
#include "widgets/SPWChooseMonthView.h"
#include "widgets/SPWSortTitleView.h"

#include <QEvent>

namespace {
constexpr int BarHeight = 35;
// One row builder for every list like this, made on first use with the two cell names and the date
// pattern shown with each review.
const SPWDirectorReviewRows& rows() {
    static const SPWDirectorReviewRows value(QStringLiteral("cell"), QStringLiteral("noReplyCell"),
                                             QStringLiteral("yyyy.M.dd HH:mm"));
    return value;
}

// The key that tells the pages of one filter from another: sort 2 with moment 123 gives "2/123".
QString sortFilter(qint64 sort, qint64 month) {
    return QStringLiteral("%1/%2").arg(sort).arg(month);
}
} // namespace

SPWEvaluateListViewController::SPWEvaluateListViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("评价列表"));
    m_pages = new SPWReviewPages(this, 1, SPWReviewPages::Progress::EveryPage, [this](qint64 page) {
        const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
        // No logged-in user, no school id, or an id that is not a number all give school 0.
        const int schoolId = user ? user->schoolID().value_or(QString()).toInt() : 0;
        auto handler = std::make_shared<SPWEvaluationBySchoolHandler>();
        // Sort and month are read when the page is asked for, not when the factory was made, so a
        // restart after SortBy or RecordMonth asks with the new values.
        handler->setupSchoolId(schoolId, int(m_iSort), int(m_iMonth), int(page),
                               SPWPaging::PageSize);
        return handler;
    });
}

SPWEvaluateListViewController::~SPWEvaluateListViewController() {
    // The picker's parent is the window, not this screen's view, so it is not deleted along with
    // the view; the guarded pointer is null if the window already deleted it.
    delete m_pChooseTimeView;
}

int SPWEvaluateListViewController::GetLastMonth(const QDateTime& now) {
    const int month = now.toTimeZone(Clock::timeZone()).date().month();
    // Read in the app's time zone: January gives 12, and any other month gives the one before it.
    return month == 1 ? 12 : month - 1;
}

qint64 SPWEvaluateListViewController::lastMonthMoment(const QDateTime& now) {
    const int day = now.toTimeZone(Clock::timeZone()).date().day();
    // On the 15th, going 15 days back reaches the previous month's last day, and one more day
    // reaches the day before it; the clock time of now is kept.
    return now.toSecsSinceEpoch() - qint64(day + 1) * 86400;
}

QString SPWEvaluateListViewController::GetCallName(const OptionalString& relation) {
    if (relation == QStringLiteral("1"))
        return QStringLiteral("父亲");
    if (relation == QStringLiteral("2"))
        return QStringLiteral("母亲");
    return QString();
}

void SPWEvaluateListViewController::viewDidLoad() {
    QWidget* page = view();
    ViewGeometry::setBackgroundColor(page, SPWPageGrey);
    const qreal width = ViewGeometry::width(page);
    m_pTitleBar = new SPWSortTitleView(QRectF(0, 0, width, BarHeight), page);
    m_pTitleBar->SetTitleArr({QStringLiteral("%1月份").arg(GetLastMonth(Clock::now())),
                              QStringLiteral("伙食排序"), QStringLiteral("校车排序")});
    m_pTitleBar->setPropDel(this);
    m_pTitleBar->setIdentifier(QStringLiteral("evaluateList"));

    // Without a window there is no picker, and every later use of the picker checks for that.
    if (Window* window = Application::shared()->window()) {
        m_pChooseTimeView =
            new SPWChooseMonthView(QRectF(QPointF(0, 0), ScreenMetrics::size()), window);
        m_pChooseTimeView->setObjectName(QStringLiteral("chooseMonthView"));
        m_pChooseTimeView->setPropDelegate(this);
    }

    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("evaluateTable"));
    ViewGeometry::setBackgroundColor(m_tableView, SPWPageGrey);
    ViewGeometry::setFrame(m_tableView,
                           QRectF(0, BarHeight, width, ViewGeometry::height(page) - BarHeight));
    rows().registerCells(m_tableView);
    m_pages->setTable(m_tableView);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void SPWEvaluateListViewController::viewDidLayoutSubviews() {
    layoutPage();
}

void SPWEvaluateListViewController::layoutPage() {
    QWidget* page = view();
    const qreal width = ViewGeometry::width(page);
    ViewGeometry::setFrame(m_pTitleBar, QRectF(0, 0, width, BarHeight));
    ViewGeometry::setFrame(m_tableView,
                           QRectF(0, BarHeight, width, ViewGeometry::height(page) - BarHeight));
    m_pages->coverAgain();
}

void SPWEvaluateListViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    Refresh();
}

void SPWEvaluateListViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The picker sits on the window, above this screen, so an open one is closed before the screen
    // goes.
    if (m_pChooseTimeView && m_pChooseTimeView->isOpen())
        m_pChooseTimeView->ClosePickerView();
}

void SPWEvaluateListViewController::Refresh() {
    const QDateTime now = Clock::now();
    m_iSort = 2;
    m_iMonth = lastMonthMoment(now);
    // The bar names the month the list now shows.
    if (m_pTitleBar)
        m_pTitleBar->ChangeFirstBtnName(QStringLiteral("%1月份").arg(GetLastMonth(now)));
    startOver();
}

void SPWEvaluateListViewController::startOver() {
    m_pages->startOver(sortFilter(m_iSort, m_iMonth));
}

void SPWEvaluateListViewController::SortBy(qint64 sortBy) {
    m_iSort = sortBy;
    startOver();
}

void SPWEvaluateListViewController::ShowChoosePickerView() {
    if (m_pChooseTimeView) {
        // Raised above the window's other views before it opens.
        m_pChooseTimeView->raise();
        m_pChooseTimeView->ShowPickerView();
    }
}

void SPWEvaluateListViewController::CloseDate() {
    if (m_pChooseTimeView)
        m_pChooseTimeView->ClosePickerView();
}

void SPWEvaluateListViewController::RecordMonth(int month, int time) {
    // time is the moment the picker gives for the chosen month and becomes the request's month;
    // month only names it on the bar.
    m_iMonth = time;
    startOver();
    if (m_pChooseTimeView)
        m_pChooseTimeView->ClosePickerView();
    m_pTitleBar->ChangeFirstBtnName(QStringLiteral("%1月份").arg(month));
}

void SPWEvaluateListViewController::MakeEvaluateRequest() {
    m_pages->loadNextPage();
}

void SPWEvaluateListViewController::showReplyView(const IndexPath& indexPath) {
    SPWDirectorReviewRows::showReply(this, m_pages->reviews(), indexPath);
}

int SPWEvaluateListViewController::numberOfRows(TableView*, int) {
    return int(m_pages->reviews().size());
}

TableViewCell* SPWEvaluateListViewController::cellForRow(TableView* tableView,
                                                         const IndexPath& indexPath) {
    const SPWReview& review = *m_pages->reviews().at(indexPath.row);
    QPointer<SPWEvaluateListViewController> weakSelf(this);
    // The row's reply action holds a guarded pointer and the row index; if the screen is gone when
    // it fires, it does nothing.
    return rows().cell(tableView, review, GetCallName(review.relation()), [weakSelf, indexPath] {
        if (weakSelf)
            weakSelf->showReplyView(indexPath);
    });
}

qreal SPWEvaluateListViewController::heightForRow(TableView* tableView,
                                                  const IndexPath& indexPath) {
    // Heights come from the shared rows for this review and table, not from a live cell.
    return SPWDirectorReviewRows::height(tableView, *m_pages->reviews().at(indexPath.row));
}

void SPWEvaluateListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                    const IndexPath& indexPath) {
    // Reports each row that is about to show to the pages.
    m_pages->willDisplay(indexPath.row);
}

void SPWEvaluateListViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRow(indexPath);
    const QList<std::shared_ptr<SPWReview>>& reviews = m_pages->reviews();
    // The bounds check covers a tap on a row the pages no longer hold; a tap on a replied review
    // does nothing.
    if (indexPath.row < reviews.size() && !reviews.at(indexPath.row)->hasReply())
        showReplyView(indexPath);
}
