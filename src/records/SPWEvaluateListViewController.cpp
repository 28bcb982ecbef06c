#include "records/SPWEvaluateListViewController.h"

#include "models/SPWReview.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWEvaluationBySchoolHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWDirectorNoReplyReviewTableCell.h"
#include "records/SPWPostReplyViewController.h"
#include "widgets/SPWChooseMonthView.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWSortTitleView.h"

#include <QEvent>

namespace {
constexpr int BarHeight = 35;
const QString ReplyIdentifier = QStringLiteral("cell");
const QString NoReplyIdentifier = QStringLiteral("noReplyCell");
const QString DatePattern = QStringLiteral("yyyy.M.dd HH:mm");

QString sortFilter(qint64 sort, qint64 month) {
    return QStringLiteral("%1/%2").arg(sort).arg(month);
}
} // namespace

SPWEvaluateListViewController::SPWEvaluateListViewController(QObject* parent)
    : ViewController(parent)
    , m_paging(1) {
    setTitle(QStringLiteral("评价列表"));
}

SPWEvaluateListViewController::~SPWEvaluateListViewController() {
    delete m_pChooseTimeView;
}

int SPWEvaluateListViewController::GetLastMonth(const QDateTime& now) {
    const int month = now.toTimeZone(Clock::timeZone()).date().month();
    return month == 1 ? 12 : month - 1;
}

qint64 SPWEvaluateListViewController::lastMonthMoment(const QDateTime& now) {
    const int day = now.toTimeZone(Clock::timeZone()).date().day();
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
    ViewGeometry::setBackgroundColor(page, QColor(247, 248, 247));
    const qreal width = ViewGeometry::width(page);
    m_pTitleBar = new SPWSortTitleView(QRectF(0, 0, width, BarHeight), page);
    m_pTitleBar->SetTitleArr({QStringLiteral("%1月份").arg(GetLastMonth(Clock::now())),
                              QStringLiteral("伙食排序"), QStringLiteral("校车排序")});
    m_pTitleBar->setPropDel(this);
    m_pTitleBar->setIdentifier(QStringLiteral("evaluateList"));

    if (Window* window = Application::shared()->window()) {
        m_pChooseTimeView =
            new SPWChooseMonthView(QRectF(QPointF(0, 0), ScreenMetrics::size()), window);
        m_pChooseTimeView->setObjectName(QStringLiteral("chooseMonthView"));
        m_pChooseTimeView->setPropDelegate(this);
    }

    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("evaluateTable"));
    ViewGeometry::setBackgroundColor(m_tableView, QColor(247, 248, 247));
    ViewGeometry::setFrame(m_tableView,
                           QRectF(0, BarHeight, width, ViewGeometry::height(page) - BarHeight));
    m_tableView->registerCell(ReplyIdentifier, [] { return new SPWDirectorReviewTableCell; });
    m_tableView->registerCell(NoReplyIdentifier,
                              [] { return new SPWDirectorNoReplyReviewTableCell; });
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
    if (m_emptyView && m_emptyView->isVisible())
        m_emptyView->showOver(m_tableView);
}

void SPWEvaluateListViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    Refresh();
}

void SPWEvaluateListViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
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
    m_paging.startOver(sortFilter(m_iSort, m_iMonth));
    MakeEvaluateRequest();
}

void SPWEvaluateListViewController::SortBy(qint64 sortBy) {
    m_iSort = sortBy;
    startOver();
}

void SPWEvaluateListViewController::ShowChoosePickerView() {
    if (m_pChooseTimeView) {
        m_pChooseTimeView->raise();
        m_pChooseTimeView->ShowPickerView();
    }
}

void SPWEvaluateListViewController::monthViewCloseDate(SPWChooseMonthView* view) {
    view->ClosePickerView();
}

void SPWEvaluateListViewController::monthViewRecordMonth(SPWChooseMonthView* view, int month,
                                                         int time) {
    m_iMonth = time;
    startOver();
    view->ClosePickerView();
    m_pTitleBar->ChangeFirstBtnName(QStringLiteral("%1月份").arg(month));
}

void SPWEvaluateListViewController::MakeEvaluateRequest() {
    const std::optional<SPWPaging::Stamp> stamp = m_paging.begin();
    if (!stamp)
        return;
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    const int schoolId = user ? user->schoolID().value_or(QString()).toInt() : 0;
    auto handler = std::make_shared<SPWEvaluationBySchoolHandler>();
    handler->setupSchoolId(schoolId, int(m_iSort), int(m_iMonth), int(stamp->page),
                           SPWPaging::PageSize);
    spw_showProgress(this);
    QPointer<SPWEvaluateListViewController> weakSelf(this);
    handler->setCompletionHandler(
        [weakSelf, stamp = *stamp](const QVariant& result, const OptionalError& error) {
            // A page of another order or month, or of a list that started over, is dropped.
            if (!weakSelf || !weakSelf->m_paging.isCurrent(stamp))
                return;
            SPWEvaluateListViewController* self = weakSelf;
            spw_hideProgress(self);
            if (error) {
                self->m_paging.failed(stamp);
                spw_showToastMessage(error->localizedDescription(), self);
                return;
            }
            const auto received = resultAs<QList<std::shared_ptr<SPWReview>>>(result, error)
                                      .value_or(QList<std::shared_ptr<SPWReview>>());
            if (stamp.page == self->m_paging.firstPage())
                self->m_dataArr.clear();
            self->m_dataArr.append(received);
            self->m_paging.received(stamp, int(received.size()));
            self->showEmptyView();
            self->m_tableView->reloadData();
        });
    SPWSession::sharedInstance()->addHandler(handler);
}

void SPWEvaluateListViewController::showEmptyView() {
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无评价记录"), m_tableView);
    if (m_dataArr.isEmpty())
        m_emptyView->showOver(m_tableView);
    else
        m_emptyView->remove();
}

void SPWEvaluateListViewController::showReplyView(const IndexPath& indexPath) {
    if (indexPath.row >= 0 && indexPath.row < m_dataArr.size())
        SPWPostReplyViewController::showReply(this, m_dataArr.at(indexPath.row));
}

int SPWEvaluateListViewController::numberOfRows(TableView*, int) {
    return int(m_dataArr.size());
}

TableViewCell* SPWEvaluateListViewController::cellForRow(TableView* tableView,
                                                         const IndexPath& indexPath) {
    const SPWReview& review = *m_dataArr.at(indexPath.row);
    const bool replied = review.hasReply();
    auto* cell = qobject_cast<SPWDirectorReviewTableCell*>(
        tableView->dequeueReusableCell(replied ? ReplyIdentifier : NoReplyIdentifier));
    if (!cell)
        return nullptr;
    cell->configure(review, GetCallName(review.relation()), DatePattern);
    if (auto* noReply = qobject_cast<SPWDirectorNoReplyReviewTableCell*>(cell)) {
        QPointer<SPWEvaluateListViewController> weakSelf(this);
        noReply->setTapReplyHandler([weakSelf, indexPath] {
            if (weakSelf)
                weakSelf->showReplyView(indexPath);
        });
    }
    return cell;
}

qreal SPWEvaluateListViewController::heightForRow(TableView* tableView,
                                                  const IndexPath& indexPath) {
    const SPWReview& review = *m_dataArr.at(indexPath.row);
    return SPWDirectorReviewTableCell::heightFor(review, review.hasReply(), tableView->width());
}

void SPWEvaluateListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                    const IndexPath& indexPath) {
    if (indexPath.row == m_dataArr.size() - 1 && m_paging.hasMorePages())
        MakeEvaluateRequest();
}

void SPWEvaluateListViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRow(indexPath);
    if (indexPath.row < m_dataArr.size() && !m_dataArr.at(indexPath.row)->hasReply())
        showReplyView(indexPath);
}
