/*
 * Runs the growth-post list. Each appearance, pull-down or month choice restarts paging at page 0,
 * replies fill m_growRecordList, and showing the last row asks for the next page. Row heights come
 * from one hidden measuring cell and are cached per post; visible rows come from reused cells that
 * only queue their fill. The two floating buttons and the month panel are children of the window,
 * so this screen shows, hides and deletes them itself. The controller is the delegate of both the
 * cells and the panel.
 */
#include "records/SPWGrowRecordListViewController.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWGetGrowRecordHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "records/SPWGrowRecordCell.h"
#include "widgets/SPWChooseTimeFilterView.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWFloatingButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/ZVCheckBigImageView.h"

namespace {
// Every floating button is made on the application window, so it sits above whichever screen is
// showing rather than inside this one.
Button* makeFloatingButton(const QString& name, const QString& background, const QString& title,
                           const QColor& titleColor, qreal titleTop, qreal top) {
    return spw_makeFloatingButton(Application::shared()->window(), name, background, title,
                                  titleColor, titleTop, top);
}
} // namespace

SPWGrowRecordListViewController::SPWGrowRecordListViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("成长记录"));
}

// A QPointer whose widget is already gone yields nullptr, and deleting nullptr does nothing, so
// each deletion holds whether or not the widget still exists.
SPWGrowRecordListViewController::~SPWGrowRecordListViewController() {
    // The floating buttons and the panel live on the window, not on this screen's view.
    delete m_postGrowButton.data();
    delete m_timeFilterButton.data();
    delete m_timeFilterView.data();
}

Button* SPWGrowRecordListViewController::postGrowButton() const {
    return m_postGrowButton;
}

Button* SPWGrowRecordListViewController::timeFilterButton() const {
    return m_timeFilterButton;
}

SPWChooseTimeFilterView* SPWGrowRecordListViewController::timeFilterView() const {
    return m_timeFilterView;
}

bool SPWGrowRecordListViewController::isMainParent(const QJsonObject& childInfo,
                                                   const QString& uid) {
    // The first parent may always post; anyone else may post only with a relation of 1 or 2, read
    // through Values::integerValue from the child info.
    if (SPWTools::isFirstParent(childInfo, uid))
        return true;
    const qint64 relation = Values::integerValue(childInfo.value(QStringLiteral("relation")));
    return relation == 1 || relation == 2;
}

void SPWGrowRecordListViewController::viewDidLoad() {
    TableView* table = tableView();
    const qreal height = ScreenMetrics::height();
    const QString uid = SPWSession::sharedInstance()->uid().value_or(QString());
    // The post button is made only for a main parent, so m_postGrowButton stays null for anyone
    // else, and every later use checks it.
    if (isMainParent(m_childInfo, uid)) {
        m_postGrowButton = makeFloatingButton(
            QStringLiteral("postGrowButton"), QStringLiteral("chzhjl-fabiaoneirong"),
            QStringLiteral("发表内容"), Qt::white, 13, height - 90);
        m_postGrowButton->addTouchUpInside(
            [this] { performSegue(QStringLiteral("SPWPostGrowSegue")); });
    }
    m_timeFilterButton = makeFloatingButton(
        QStringLiteral("timeFilterButton"), QStringLiteral("chengzhangjilu-shijianpaixu"),
        QStringLiteral("时间筛选"), SPWFilterTitleGrey, 15, height - 170);
    // The panel is made further down and held by a QPointer, so the tap checks that it still
    // exists before opening it.
    m_timeFilterButton->addTouchUpInside([this] {
        if (m_timeFilterView)
            m_timeFilterView->ShowPickerView();
    });

    // The measuring cell is parented to the table so it lays out at the list's width, and it stays
    // hidden; heightForRow fills it synchronously to read a post's height.
    m_growRecordCell = new SPWGrowRecordCell(table);
    m_growRecordCell->setMeasuring(true);
    m_growRecordCell->hide();
    // Visible rows come from this factory through dequeueReusableCell, apart from the measuring
    // cell.
    table->registerCell(SPWGrowRecordCell::Identifier, [] { return new SPWGrowRecordCell; });
    table->setTableFooterView(new QWidget);
    auto* header = new QWidget;
    header->resize(int(ScreenMetrics::width()), 20);
    table->setTableHeaderView(header);

    // The month panel covers the whole screen on the window and answers through CloseDate,
    // RecordDate and ShowAllRecord.
    m_timeFilterView = new SPWChooseTimeFilterView(QRectF(QPointF(), ScreenMetrics::size()),
                                                   Application::shared()->window());
    m_timeFilterView->setPropDelegate(this);

    m_refreshControl = new RefreshControl(table);
    // A pull-down brings the buttons back and reloads from page 0 with no filter, dropping any
    // month chosen before.
    connect(m_refreshControl, &RefreshControl::refreshRequested, this, [this] {
        showFloatingButtons(true);
        startOver(QString());
    });
}

void SPWGrowRecordListViewController::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    showFloatingButtons(true);
    // Each appearance starts over without a filter, so the list is fetched fresh whenever the
    // screen comes back.
    startOver(QString());
}

void SPWGrowRecordListViewController::viewWillDisappear(bool animated) {
    TableViewController::viewWillDisappear(animated);
    // The panel and the buttons live on the window and would stay over the next screen, so leaving
    // closes the panel and hides the buttons.
    if (m_timeFilterView)
        m_timeFilterView->ClosePickerView();
    showFloatingButtons(false);
}

void SPWGrowRecordListViewController::showFloatingButtons(bool shown) {
    // Either button may be null (the post button for anyone but a main parent) and is then
    // skipped; shown buttons are raised to the top of the window's children.
    for (Button* button : {m_postGrowButton.data(), m_timeFilterButton.data()}) {
        if (!button)
            continue;
        button->setVisible(shown);
        if (shown)
            button->raise();
    }
    // The buttons sit on the window; the list reaches down to the window's bottom.
    tableView()->setContentInset(QMarginsF(
        0, 0, 0,
        spw_floatingButtonsInset(ScreenMetrics::height(), {m_postGrowButton, m_timeFilterButton})));
}

void SPWGrowRecordListViewController::startOver(const QString& filter) {
    // Resets m_paging to page 0 under this filter, then sends a request only if begin() yields a
    // stamp; without one, nothing is asked for.
    m_paging.startOver(filter);
    if (const std::optional<SPWPaging::Stamp> first = m_paging.begin())
        getGrowRecord(*first);
}

void SPWGrowRecordListViewController::getGrowRecord(const SPWPaging::Stamp& stamp) {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWGetGrowRecordHandler>();
    // Asks for one page of PageCount posts of the logged-in user's current child; with nobody
    // logged in, the child id goes out empty.
    handler->setupGetGrowRecordWithChildID(user ? user->nowChildID() : std::nullopt, stamp.filter,
                                           stamp.page, PageCount);
    using Records = QList<std::shared_ptr<SPWGrowRecord>>;
    // The stamp travels into both callbacks so each reply is matched to the page it was sent for.
    // Only page 0 shows the progress indicator, so pages fetched while scrolling load without it,
    // and the indicator is ended on every outcome.
    spw_send(this, handler,
             {.expects = spw_reads<Records>(),
              // A reply the list has moved past (a reload, another month) changes nothing.
              .current = [this, stamp] { return m_paging.isCurrent(stamp); },
              .success =
                  [this, stamp](const QVariant& result) {
                      const Records records = *resultAs<Records>(result, std::nullopt);
                      m_paging.received(stamp, int(records.size()));
                      if (m_refreshControl)
                          m_refreshControl->endRefreshing();
                      // A first page replaces the list and drops every cached height; later pages
                      // append. Example: a reload returns 20 posts, so m_paging records 20, list
                      // and heights are cleared, and the 20 posts are appended.
                      if (stamp.page == 0) {
                          m_growRecordList.clear();
                          m_heights.clear();
                      }
                      m_growRecordList.append(records);
                      // The empty view appears only when the whole list is empty, not just this
                      // page; any posts remove it.
                      if (m_growRecordList.isEmpty())
                          showEmptyView();
                      else if (m_emptyView)
                          m_emptyView->remove();
                      tableView()->reloadData();
                  },
              .failure =
                  [this, stamp](const Error& error) {
                      // The failed stamp goes back to m_paging so the same page can be asked for
                      // again; the pull-down spinner stops either way.
                      m_paging.failed(stamp);
                      if (m_refreshControl)
                          m_refreshControl->endRefreshing();
                      spw_showToastMessage(error.localizedDescription(), this);
                  },
              .showsProgress = stamp.page == 0,
              .progressEnd = SPWScreenRequest::ProgressEnd::Always});
}

void SPWGrowRecordListViewController::showEmptyView() {
    // The empty view is made once and reused; showOver lays it over the table each time the list
    // is empty.
    if (!m_emptyView)
        m_emptyView = new SPWEmptyListView(QStringLiteral("暂无交流记录"), tableView());
    m_emptyView->showOver(tableView());
}

int SPWGrowRecordListViewController::numberOfRows(TableView*, int) {
    return int(m_growRecordList.size());
}

TableViewCell* SPWGrowRecordListViewController::cellForRow(TableView* tableView,
                                                           const IndexPath& indexPath) {
    // The cast holds because only SPWGrowRecordCell is registered under this identifier;
    // m_growRecordList.value gives a null post for a row out of range.
    auto* cell = static_cast<SPWGrowRecordCell*>(
        tableView->dequeueReusableCell(SPWGrowRecordCell::Identifier));
    cell->setPropDelegate(this);
    cell->updateCellLayout(false, 0);
    cell->updateCellWithData(m_growRecordList.value(indexPath.row));
    return cell;
}

qreal SPWGrowRecordListViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    const std::shared_ptr<SPWGrowRecord> record = m_growRecordList.value(indexPath.row);
    if (!record)
        return 0;
    // The cache is keyed by the post's address, which stays valid while m_growRecordList holds the
    // post; a page-0 reply clears both together. On a miss the measuring cell is filled at once
    // with updateCellOnMainThread, because the queued fill would come too late to give the height.
    auto known = m_heights.constFind(record.get());
    if (known != m_heights.constEnd())
        return *known;
    m_growRecordCell->updateCellLayout(false, record->imageRatio());
    m_growRecordCell->updateCellOnMainThread(record);
    const qreal height = m_growRecordCell->cellHeight(false);
    m_heights.insert(record.get(), height);
    return height;
}

void SPWGrowRecordListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                      const IndexPath& indexPath) {
    // Only the last row triggers paging: with 20 posts, row 19 appearing asks m_paging for the
    // next stamp, and no stamp means no request.
    if (indexPath.row != m_growRecordList.size() - 1)
        return;
    if (const std::optional<SPWPaging::Stamp> next = m_paging.begin())
        getGrowRecord(*next);
}

void SPWGrowRecordListViewController::CheckBigImage(const QUrl& imageUrl) {
    Window* window = Application::shared()->window();
    // The viewer is made at full screen size on the window and raised above the floating buttons;
    // it gets an empty image and only the address.
    auto* viewer = new ZVCheckBigImageView(QRectF(QPointF(), ScreenMetrics::size()), window);
    viewer->StartReviewImages(Image(), imageUrl);
    viewer->show();
    viewer->raise();
}

void SPWGrowRecordListViewController::CloseDate() {
    // The filter stays: the rows shown are filtered, so the pages after them must be too.
    if (m_timeFilterView)
        m_timeFilterView->ClosePickerView();
}

void SPWGrowRecordListViewController::RecordDate(double seconds) {
    // The chosen month's seconds become the filter with no decimals (1234.6 gives "1235"), and
    // paging restarts at page 0 under that filter.
    startOver(QString::asprintf("%.0f", seconds));
    if (m_timeFilterView)
        m_timeFilterView->ClosePickerView();
}

void SPWGrowRecordListViewController::ShowAllRecord() {
    // Clears the filter and reloads from page 0 before closing the panel.
    startOver(QString());
    if (m_timeFilterView)
        m_timeFilterView->ClosePickerView();
}
