/*
 * Shows a school's leave records for one day, in groups chosen by the sort bar, with three
 * counters above the table. Each start over gives the paging a key made of the sort and the day,
 * then asks for pages one after another and gathers the rows until no page is left or MaximumPages
 * is reached. Only then do the rows replace those shown, get grouped and fill the counters. Every
 * group starts closed and its header toggles it. The date picker lives on the application window,
 * and both a picked date and a new sort code restart the list from its first page.
 */
#include "records/SPWDirectorLeaveListViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWGetLeaveRecordSortHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWTodayLeaveListCell.h"
#include "records/SPWTodayLeaveListHeader.h"
#include "widgets/SPWButton.h"
#include "widgets/SPWChooseDateView.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWPickerPanel.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWSortTitleView.h"

#include <QDateTime>
#include <QEvent>

namespace {
// The 35 px sort bar sits above 70 px of counters, so the top block is 105 px tall.
constexpr int BarHeight = 35;
constexpr int CounterHeight = 70;
constexpr int TopHeight = BarHeight + CounterHeight;

// Counters only display numbers: they ignore the mouse and start at "0" until the first load fills
// them.
SPWButton* makeCounter(QWidget* parent, const QString& title) {
    auto* counter = new SPWButton(parent);
    counter->setPropTitle(title);
    counter->setPropNum(QStringLiteral("0"));
    counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    return counter;
}

QWidget* makeLine(QWidget* parent) {
    auto* line = new QWidget(parent);
    ViewGeometry::setBackgroundColor(line, SPWLineGrey);
    return line;
}
} // namespace

SPWDirectorLeaveListViewController::SPWDirectorLeaveListViewController(QObject* parent)
    : ViewController(parent)
    , m_paging(1) {
    setTitle(QStringLiteral("请假列表"));
}

SPWDirectorLeaveListViewController::~SPWDirectorLeaveListViewController() {
    // The date view is parented to the window rather than the page, so it is deleted here; if it
    // is already gone, the QPointer yields null and the delete does nothing.
    delete m_pChooseDateView.data();
}

SPWChooseDateView* SPWDirectorLeaveListViewController::chooseDateView() const {
    return m_pChooseDateView;
}

SPWEmptyListView* SPWDirectorLeaveListViewController::emptyView() const {
    return m_emptyView;
}

void SPWDirectorLeaveListViewController::viewDidLoad() {
    // The day starts as the current moment, in seconds since the epoch.
    m_pSelectDate = Clock::now().toSecsSinceEpoch();
    QWidget* page = view();
    ViewGeometry::setBackgroundColor(page, Qt::white);

    m_topBlock = new QWidget(page);
    ViewGeometry::setBackgroundColor(m_topBlock, Qt::white);
    m_pTitleBar =
        new SPWSortTitleView(QRectF(0, 0, ViewGeometry::width(page), BarHeight), m_topBlock);
    m_pTitleBar->setIdentifier(QStringLiteral("leaveRecord"));
    m_pTitleBar->setPropDel(this);
    m_pTitleBar->SetTitleArr(
        {QStringLiteral("今日请假"), QStringLiteral("班级排序"), QStringLiteral("病事假排序")});
    m_pTotalNum = makeCounter(m_topBlock, QStringLiteral("全园请假人数"));
    m_pTotalNum->setObjectName(QStringLiteral("totalNum"));
    m_pTotalNum->setPropNumColor(SPWFigureOrange);
    m_pSickLeaveNum = makeCounter(m_topBlock, QStringLiteral("病假"));
    m_pSickLeaveNum->setObjectName(QStringLiteral("sickLeaveNum"));
    m_pFeverNum = makeCounter(m_topBlock, QStringLiteral("发烧"));
    m_pFeverNum->setObjectName(QStringLiteral("feverNum"));
    m_separators = {makeLine(m_topBlock), makeLine(m_topBlock), makeLine(m_topBlock)};

    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("leaveTable"));
    ViewGeometry::setBackgroundColor(m_tableView, SPWPageGrey);
    m_tableView->registerCell(SPWTodayLeaveListCell::Identifier,
                              [] { return new SPWTodayLeaveListCell; });
    m_tableView->registerHeaderFooterView(SPWTodayLeaveListHeader::Identifier,
                                          [] { return new SPWTodayLeaveListHeader; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    // Without a window there is no date view, and the picker actions below then do nothing because
    // each checks for it.
    if (Window* window = Application::shared()->window()) {
        m_pChooseDateView =
            new SPWChooseDateView(QRectF(QPointF(0, 0), ScreenMetrics::size()), window);
        m_pChooseDateView->setObjectName(QStringLiteral("chooseDateView"));
        m_pChooseDateView->setPropDel(this);
    }
    layoutPage();
}

void SPWDirectorLeaveListViewController::viewDidLayoutSubviews() {
    layoutPage();
}

void SPWDirectorLeaveListViewController::layoutPage() {
    QWidget* page = view();
    const qreal width = ViewGeometry::width(page);
    ViewGeometry::setFrame(m_topBlock, QRectF(0, 0, width, TopHeight));
    ViewGeometry::setFrame(m_pTitleBar, QRectF(0, 0, width, BarHeight));
    // On a 400 px wide page the total counter is 212 px wide and the other two 94 px each, at x
    // 212 and 306, which is where the two short separators stand from y 50 to 90.
    const qreal first = width * 0.53;
    const qreal other = width * 0.235;
    m_pTotalNum->setFrame(QRectF(0, BarHeight, first, CounterHeight));
    m_pSickLeaveNum->setFrame(QRectF(first, BarHeight, other, CounterHeight));
    m_pFeverNum->setFrame(QRectF(first + other, BarHeight, other, CounterHeight));
    ViewGeometry::setFrame(m_separators.at(0), QRectF(first, 50, 1, 40));
    ViewGeometry::setFrame(m_separators.at(1), QRectF(first + other, 50, 1, 40));
    ViewGeometry::setFrame(m_separators.at(2), QRectF(0, TopHeight - 1, width, 1));
    // The view's height less 169: the top block's 105 and 64 more.
    ViewGeometry::setFrame(m_tableView,
                           QRectF(0, TopHeight, width,
                                  std::max<qreal>(0, ViewGeometry::height(page) - TopHeight - 64)));
    // The empty view covers the table, so it has to be moved whenever the table's frame changes.
    if (m_emptyView && m_emptyView->isVisible())
        m_emptyView->showOver(m_tableView);
}

void SPWDirectorLeaveListViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Each appearance reloads without clearing what is shown, so the old list stays up until the
    // new one is complete.
    startOver(false);
}

void SPWDirectorLeaveListViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The picker sits on the window, so it is closed here or it would stay over the next screen.
    if (m_pChooseDateView && m_pChooseDateView->isOpen())
        m_pChooseDateView->ClosePickerView();
}

void SPWDirectorLeaveListViewController::startOver(bool newFilter) {
    // The key joins the sort code and the day's stamp, so a page requested under any earlier sort,
    // day or start fails the current check and is dropped.
    m_paging.startOver(QStringLiteral("%1/%2").arg(m_iSort).arg(m_pSelectDate));
    // Rows gathered by an earlier run that never finished are thrown away.
    m_arrLoading.clear();
    // With a new filter the open groups and both row lists are emptied and the table reloaded at
    // once, so the previous sort's or day's groups never show under the new choice.
    if (newFilter) {
        m_arrOpenGroups.clear();
        m_arrReqeustData.clear();
        m_arrDealedData.clear();
        if (m_tableView)
            m_tableView->reloadData();
    }
    MakeLeaveListRequest();
}

void SPWDirectorLeaveListViewController::MakeLeaveListRequest() {
    const std::optional<SPWPaging::Stamp> stamp = m_paging.begin();
    // When the paging gives no stamp, no request is sent.
    if (!stamp)
        return;
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // With no user or no school ID the school is 0, and an ID that is not a number also becomes 0
    // through toInt.
    const int schoolId = user ? user->schoolID().value_or(QString()).toInt() : 0;
    auto handler = std::make_shared<SPWGetLeaveRecordSortHandler>();
    handler->setupSchoolId(schoolId, int(m_iSort), int(m_pSelectDate), int(stamp->page),
                           SPWPaging::PageSize);
    using Leaves = SPWTodayLeaveGroups::Leaves;
    // One indicator from the first page to the day's last: a page that asks for the next one
    // leaves it to that page.
    spw_send(this, handler,
             {.expects = spw_reads<Leaves>(),
              // A page of another sort or day, or of a list that started over, is dropped.
              .current = [this, stamp = *stamp] { return m_paging.isCurrent(stamp); },
              .success =
                  [this, stamp = *stamp](const QVariant& result) {
                      const Leaves rows = *resultAs<Leaves>(result, std::nullopt);
                      m_arrLoading.append(rows);
                      m_paging.received(stamp, int(rows.size()));
                      // For example, with a first page of 1, a stamp for page 3 means three pages
                      // have arrived; the run stops at MaximumPages even when more pages exist.
                      const qint64 pagesReceived = stamp.page - m_paging.firstPage() + 1;
                      if (m_paging.hasMorePages() && pagesReceived < MaximumPages) {
                          MakeLeaveListRequest();
                          return;
                      }
                      // Only a finished run replaces the shown rows, so the table never shows half
                      // of a day.
                      m_arrReqeustData = m_arrLoading;
                      m_arrLoading.clear();
                      // An empty day has to hide the progress here, because BreakDataToGroup,
                      // which otherwise hides it, is not reached; showEmptyView also resets the
                      // counters.
                      if (m_arrReqeustData.isEmpty()) {
                          spw_hideProgress(this);
                          showEmptyView();
                          m_arrDealedData.clear();
                          m_tableView->reloadData();
                          return;
                      }
                      if (m_emptyView)
                          m_emptyView->remove();
                      BreakDataToGroup();
                  },
              .failure =
                  [this, stamp = *stamp](const Error& error) {
                      // The rows already shown stay in place, and the error is shown as a toast.
                      m_paging.failed(stamp);
                      spw_showToastMessage(error.localizedDescription(), this);
                  },
              .showsProgress = stamp->page == m_paging.firstPage(),
              .progressEnd = SPWScreenRequest::ProgressEnd::OnFailure});
}

void SPWDirectorLeaveListViewController::BreakDataToGroup() {
    // How the rows are grouped depends on the current sort code.
    m_arrDealedData = SPWTodayLeaveGroups::groups(m_arrReqeustData, m_iSort);
    m_tableView->reloadData();
    showCounts(SPWTodayLeaveGroups::counts(m_arrReqeustData));
    spw_hideProgress(this);
}

void SPWDirectorLeaveListViewController::showCounts(const SPWTodayLeaveGroups::Counts& counts) {
    m_pTotalNum->setPropNum(QString::number(counts.children));
    m_pSickLeaveNum->setPropNum(QString::number(counts.sick));
    // A positive count is drawn in its alert colour, while zero is grey.
    m_pSickLeaveNum->setPropNumColor(counts.sick > 0 ? SPWFigureOrange : SPWGreyText);
    m_pFeverNum->setPropNum(QString::number(counts.fever));
    m_pFeverNum->setPropNumColor(counts.fever > 0 ? SPWFeverRed : SPWGreyText);
}

void SPWDirectorLeaveListViewController::showEmptyView() {
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无请假记录"), m_tableView);
    m_emptyView->showOver(m_tableView);
    // An empty day shows counters from a default Counts.
    showCounts({});
}

void SPWDirectorLeaveListViewController::UpdateTableWithSection(int section) {
    // Tapping the same header twice closes the group again.
    if (m_arrOpenGroups.contains(section))
        m_arrOpenGroups.remove(section);
    else
        m_arrOpenGroups.insert(section);
    m_tableView->reloadData();
}

void SPWDirectorLeaveListViewController::SortBy(qint64 sortBy) {
    // The bar repeats its code right after the date tab opened the panel: that is no new sort.
    if (m_pChooseDateView && m_pChooseDateView->isOpen())
        return;
    m_iSort = sortBy;
    startOver(true);
}

void SPWDirectorLeaveListViewController::ShowChoosePickerView() {
    if (m_pChooseDateView) {
        m_pChooseDateView->raise();
        m_pChooseDateView->ShowPickerView();
    }
}

void SPWDirectorLeaveListViewController::CloseDate() {
    if (m_pChooseDateView)
        m_pChooseDateView->ClosePickerView();
}

void SPWDirectorLeaveListViewController::RecordDate(const QString& date, const QString& day) {
    const QStringList parts = date.split(QLatin1Char('.'));
    // The date comes as "year.month.day"; anything without three parts or that is not a valid date
    // closes the picker and changes nothing.
    const QDate picked = parts.size() == 3
                             ? QDate(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt())
                             : QDate();
    if (m_pChooseDateView)
        m_pChooseDateView->ClosePickerView();
    if (!picked.isValid())
        return;
    m_pTitleBar->ChangeFirstBtnName(QStringLiteral("%1日请假").arg(day));
    // The day is stored as the picked date's local midnight, the same stamp the request and the
    // paging key use.
    m_pSelectDate = SPWPickerPanel::localMidnight(picked.year(), picked.month(), picked.day());
    // The counters are the day's: the day before's must not stand under the new day's tab.
    showCounts({});
    startOver(true);
}

int SPWDirectorLeaveListViewController::numberOfSections(TableView*) {
    return int(m_arrDealedData.size());
}

int SPWDirectorLeaveListViewController::numberOfRows(TableView*, int section) {
    // A closed group has no rows, so only its header shows.
    return m_arrOpenGroups.contains(section) ? int(m_arrDealedData.value(section).size()) : 0;
}

TableViewCell* SPWDirectorLeaveListViewController::cellForRow(TableView* tableView,
                                                              const IndexPath& indexPath) {
    // The static cast depends on this identifier being registered with the leave cell in
    // viewDidLoad.
    auto* cell = static_cast<SPWTodayLeaveListCell*>(
        tableView->dequeueReusableCell(SPWTodayLeaveListCell::Identifier));
    cell->SetData(m_arrDealedData.value(indexPath.section).value(indexPath.row));
    return cell;
}

qreal SPWDirectorLeaveListViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWTodayLeaveListCell::Height;
}

qreal SPWDirectorLeaveListViewController::heightForHeader(TableView*, int) {
    return 50;
}

qreal SPWDirectorLeaveListViewController::heightForFooter(TableView*, int) {
    return 0.1;
}

QWidget* SPWDirectorLeaveListViewController::viewForHeader(TableView* tableView, int section) {
    // The header's layout type follows the sort, and the title is built from the same type and the
    // group's rows.
    const int type = SPWTodayLeaveGroups::groupType(m_iSort);
    SPWTodayLeaveListHeader* header =
        SPWTodayLeaveListHeader::HeaderSectionWithTableView(tableView, type);
    header->ClearData();
    const SPWTodayLeaveGroups::Leaves group = m_arrDealedData.value(section);
    const SPWTodayLeaveGroups::Counts counts = SPWTodayLeaveGroups::counts(group);
    header->SetSubviewsDataWithTitle(SPWTodayLeaveGroups::title(type, group), counts.children,
                                     counts.sick, counts.personal, counts.fever);
    QPointer<SPWDirectorLeaveListViewController> weakSelf(this);
    // The header keeps this callback, so a weak pointer is used; the captured section decides
    // which group is toggled.
    header->setOpenGroup([weakSelf, section] {
        if (weakSelf)
            weakSelf->UpdateTableWithSection(section);
    });
    return header;
}

void SPWDirectorLeaveListViewController::didTapHeader(TableView* tableView, int section) {
    // A tap on a header goes through the header's own callback, the same path its own control
    // takes.
    if (auto* header = qobject_cast<SPWTodayLeaveListHeader*>(tableView->headerView(section)))
        header->openGroup();
}

void SPWDirectorLeaveListViewController::didSelectRow(TableView* tableView,
                                                      const IndexPath& indexPath) {
    // The row is deselected at once, and a row with no leave opens nothing; otherwise the detail
    // for the leave's ID is pushed.
    tableView->deselectRow(indexPath, false);
    const std::shared_ptr<SPWLeaveInfo> leave =
        m_arrDealedData.value(indexPath.section).value(indexPath.row);
    if (!leave)
        return;
    SPWLeaveDetailViewController::pushDetail(*this, leave->leaveID());
}
