/*
 * Drives the staff's page of one child: a table with three rows above the paged growth posts (the
 * child's head, the latest leave and a growth header), floating post and month buttons, and a more
 * item in the bar. Refresh() runs on every appearance and starts two chains. The first fetches the
 * child's info, then its latest leave and status; the second fetches the first page of posts.
 * Generation counters and SPWPaging stamps make late replies of an older chain do nothing. Each
 * reply ends in reloadData(), which asks SPWChildDetailControls which buttons to show, so a status
 * change reshapes the page.
 */
#include "family/SPWChildDetailViewController.h"

#include "common/SPWPalette.h"
#include "family/SPWChildGrowHeadCell.h"
#include "family/SPWChildHeadCell.h"
#include "family/SPWChildLeaveCell.h"
#include "family/SPWParentListViewController.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWDeleteChildHandler.h"
#include "models/handlers/SPWGetChildInfoHandler.h"
#include "models/handlers/SPWGetGrowRecordHandler.h"
#include "models/handlers/SPWLeaveRecordHandler.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWReviewChildHandler.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "records/SPWGrowRecordCell.h"
#include "records/SPWLeaveRecordViewController.h"
#include "records/SPWNoGrowRecordCell.h"
#include "widgets/SPWChooseTimeFilterView.h"
#include "widgets/SPWFloatingButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/ZVCheckBigImageView.h"

#include <QEvent>
#include <QJsonValue>

namespace {
// Each post request asks for one paging page of this many records.
constexpr int PageCount = SPWPaging::PageSize;
constexpr int RowsAbovePosts = SPWChildDetailViewController::FirstPostRow;
} // namespace

SPWChildDetailViewController::SPWChildDetailViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("宝宝详情"));
}

// Both pointers are QPointers, so each data() is null once the window has already deleted its
// widget, and deleting null does nothing.
SPWChildDetailViewController::~SPWChildDetailViewController() {
    // The month panel and an open picture live on the window, not on this screen's view.
    delete m_timeFilterView.data();
    delete m_bigImageView.data();
}

SPWChooseTimeFilterView* SPWChildDetailViewController::timeFilterView() const {
    return m_timeFilterView;
}

qint64 SPWChildDetailViewController::reviewState() const {
    return Values::integerValue(m_childStatus.value(QStringLiteral("reviewState")));
}

// Worked out again on every call from the session's current user. With no logged-in user, the
// identity is nothing, the viewer is Other, and every control stays off.
SPWChildDetailControls SPWChildDetailViewController::controls() const {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    return SPWChildDetailControls::forChild(
        int(reviewState()),
        SPWChildDetailControls::viewerOf(user ? user->identity() : std::nullopt));
}

// A number comes back as its integer text, so 12.0 gives "12". Any other kind, or a missing key,
// gives nothing.
OptionalString SPWChildDetailViewController::classId() const {
    const QJsonValue value = m_childInfo.value(QStringLiteral("classId"));
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(Values::integerValue(value));
    return std::nullopt;
}

void SPWChildDetailViewController::viewDidLoad() {
    QWidget* page = view();
    ViewGeometry::setBackgroundColor(page, SPWPageGrey);
    // The bar starts with no right item; reloadData() puts the more item there only when the
    // controls allow it.
    navigationItem()->setRightBarButtonItem(nullptr);

    m_tableView = new TableView(page);
    m_tableView->setObjectName(QStringLiteral("childTable"));
    ViewGeometry::setBackgroundColor(m_tableView, SPWPageGrey);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->registerCell(SPWChildHeadCell::Identifier, [] { return new SPWChildHeadCell; });
    m_tableView->registerCell(SPWChildLeaveCell::Identifier, [] { return new SPWChildLeaveCell; });
    m_tableView->registerCell(SPWChildGrowHeadCell::Identifier,
                              [] { return new SPWChildGrowHeadCell; });
    m_tableView->registerCell(SPWGrowRecordCell::Identifier, [] { return new SPWGrowRecordCell; });
    m_tableView->registerCell(SPWNoGrowRecordCell::Identifier,
                              [] { return new SPWNoGrowRecordCell; });
    // This hidden cell is never shown. heightForRow() fills it with a record to measure it, and
    // the heights are cached.
    m_growRecordCell = new SPWGrowRecordCell(m_tableView);
    m_growRecordCell->setMeasuring(true);
    m_growRecordCell->hide();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    m_postRecordButton = spw_makeFloatingButton(page, QStringLiteral("postRecordButton"),
                                                QStringLiteral("chzhjl-fabiaoneirong"),
                                                QStringLiteral("发表内容"), Qt::white, 13, 0);
    m_postRecordButton->addTouchUpInside([this] { postGrowRecordAction(); });
    m_timeSequenceButton = spw_makeFloatingButton(
        page, QStringLiteral("timeSequenceButton"), QStringLiteral("chengzhangjilu-shijianpaixu"),
        QStringLiteral("时间筛选"), SPWFilterTitleGrey, 15, 0);
    m_timeSequenceButton->addTouchUpInside([this] { Screening(); });

    m_moreBarButton = BarButtonItem::withImage(
        ImageLibrary::pixmap(QStringLiteral("xiangqing-gengduo"), QSizeF(22, 22)),
        [this] { deleteChild(); }, this);

    // With no window there is no month panel; Screening(), CloseDate() and the others check for
    // null before using it.
    if (Window* window = Application::shared()->window()) {
        m_timeFilterView =
            new SPWChooseTimeFilterView(QRectF(QPointF(), ScreenMetrics::size()), window);
        m_timeFilterView->setObjectName(QStringLiteral("timeFilterView"));
        m_timeFilterView->setPropDelegate(this);
    }

    m_refreshControl = new RefreshControl(m_tableView);
    connect(m_refreshControl, &RefreshControl::refreshRequested, this, [this] { Refresh(); });
    layoutPage();
}

void SPWChildDetailViewController::viewDidLayoutSubviews() {
    layoutPage();
}

void SPWChildDetailViewController::layoutPage() {
    QWidget* page = view();
    const qreal width = ViewGeometry::width(page);
    const qreal height = ViewGeometry::height(page);
    ViewGeometry::setFrame(m_tableView, QRectF(0, 0, width, height));
    // Both buttons hang from the page's bottom: on a 667-point page the post button's top is at
    // 577 and the month button's at 497.
    ViewGeometry::setTop(m_postRecordButton, height - 90);
    ViewGeometry::setTop(m_timeSequenceButton, height - 170);
    keepRowsClearOfButtons();
    if (m_emptyView)
        ViewGeometry::setFrame(m_emptyView,
                               QRectF(0, 225, width, std::max<qreal>(0, height - 215)));
}

void SPWChildDetailViewController::keepRowsClearOfButtons() {
    m_tableView->setContentInset(
        QMarginsF(0, 0, 0,
                  spw_floatingButtonsInset(ViewGeometry::height(view()),
                                           {m_postRecordButton, m_timeSequenceButton})));
}

void SPWChildDetailViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Reloading on every appearance brings back the info and first page after the composer or the
    // leave history closes.
    Refresh();
}

void SPWChildDetailViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (m_timeFilterView && m_timeFilterView->isOpen())
        m_timeFilterView->ClosePickerView();
}

void SPWChildDetailViewController::Refresh() {
    view();
    getChildInfo();
    startPosts(QString());
}

// The child info, then its latest leave and its status.

void SPWChildDetailViewController::getChildInfo() {
    // Bumping both counters makes any info, leave or status reply of an earlier Refresh() fail its
    // current check and change nothing.
    const quint64 generation = ++m_infoGeneration;
    ++m_statusGeneration;
    auto handler = std::make_shared<SPWGetChildInfoHandler>();
    handler->setupGetChild(m_childId);
    // One indicator for the info and its latest leave: a success leaves it to the leave.
    spw_send(this, handler,
             {.expects = spw_reads<QJsonObject>(),
              .current = [this, generation] { return generation == m_infoGeneration; },
              .success =
                  [this, generation](const QVariant& result) {
                      m_childInfo = *resultAs<QJsonObject>(result, std::nullopt);
                      getLatestLeave(generation);
                      // The status request starts only once the info has arrived, and takes the
                      // status counter as it stands at that moment.
                      getChildStatus(m_statusGeneration);
                  },
              .progressEnd = SPWScreenRequest::ProgressEnd::OnFailure});
}

void SPWChildDetailViewController::getLatestLeave(quint64 generation) {
    auto handler = std::make_shared<SPWLeaveRecordHandler>();
    // value(0) below takes the first leave from this reply, and a list with no leaves leaves
    // m_leaveInfo null.
    handler->setupGetLeaveListWithChildID(m_childId, 0, 1);
    using Leaves = QList<std::shared_ptr<SPWLeaveInfo>>;
    spw_send(this, handler,
             {.expects = spw_reads<Leaves>(),
              .current = [this, generation] { return generation == m_infoGeneration; },
              .success =
                  [this](const QVariant& result) {
                      m_leaveInfo = resultAs<Leaves>(result, std::nullopt)->value(0);
                      reloadData();
                  },
              .showsProgress = false,
              .progressEnd = SPWScreenRequest::ProgressEnd::Always});
}

void SPWChildDetailViewController::getChildStatus(quint64 generation) {
    auto handler = std::make_shared<SPWGetChildInfoHandler>();
    handler->setupGetChildStatus(m_childId);
    spw_send(this, handler,
             {.expects = spw_reads<QJsonObject>(),
              .current = [this, generation] { return generation == m_statusGeneration; },
              .success =
                  [this](const QVariant& result) {
                      m_childStatus = *resultAs<QJsonObject>(result, std::nullopt);
                      reloadData();
                  },
              .failure =
                  [this](const Error& error) {
                      spw_showToastMessage(error.localizedDescription(), this);
                      reloadData();
                  },
              .showsProgress = false});
}

// The growth posts.

void SPWChildDetailViewController::startPosts(const QString& filter) {
    // startOver() resets the paging to this filter. begin() hands out the stamp of the page to ask
    // for, or nothing, in which case no request goes out.
    m_paging.startOver(filter);
    if (const std::optional<SPWPaging::Stamp> first = m_paging.begin())
        getGrowRecord(*first);
}

void SPWChildDetailViewController::getGrowRecord(const SPWPaging::Stamp& stamp) {
    auto handler = std::make_shared<SPWGetGrowRecordHandler>();
    handler->setupGetGrowRecordWithChildID(m_childId, stamp.filter, stamp.page, PageCount);
    using Records = QList<std::shared_ptr<SPWGrowRecord>>;
    spw_send(this, handler,
             {.expects = spw_reads<Records>(),
              // A reply the list has moved past (a new start, another month) changes nothing.
              .current = [this, stamp] { return m_paging.isCurrent(stamp); },
              .success =
                  [this, stamp](const QVariant& result) {
                      const Records records = *resultAs<Records>(result, std::nullopt);
                      m_refreshControl->endRefreshing();
                      m_paging.received(stamp, int(records.size()));
                      // The first page replaces the list and the height cache; later pages are
                      // appended to what is already shown.
                      if (stamp.page == m_paging.firstPage()) {
                          m_growRecordList.clear();
                          m_heights.clear();
                      }
                      m_growRecordList.append(records);
                      // m_noPosts turns true only after a reply leaves the list empty, so the
                      // no-posts message stays hidden while the first page loads.
                      m_noPosts = m_growRecordList.isEmpty();
                      reloadData();
                      if (m_growRecordList.isEmpty())
                          showEmptyView();
                      else if (m_emptyView)
                          m_emptyView->hide();
                  },
              .failure =
                  [this, stamp](const Error& error) {
                      m_refreshControl->endRefreshing();
                      // The paging is told the page failed, and the list keeps the posts it
                      // already had.
                      m_paging.failed(stamp);
                      spw_showToastMessage(error.localizedDescription(), this);
                  },
              .showsProgress = false});
}

void SPWChildDetailViewController::showEmptyView() {
    // The empty view is built once on first need. layoutPage() frames it only when it exists, so
    // it is called here right after creation.
    if (!m_emptyView) {
        m_emptyView = new QWidget(m_tableView);
        m_emptyView->setObjectName(QStringLiteral("emptyView"));
        ViewGeometry::setBackgroundColor(m_emptyView, SPWPageGrey);
        auto* label = new Label(QStringLiteral("小朋友还没有交流记录。"), m_emptyView);
        QFont font = label->font();
        font.setPixelSize(15);
        font.setBold(true);
        label->setFont(font);
        label->setTextColor(SPWGreyText);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, 103, int(ScreenMetrics::width()), 18);
        layoutPage();
    }
    m_emptyView->show();
    // Raised above the table's rows, since it is a child of the table.
    m_emptyView->raise();
}

// What the table shows.

void SPWChildDetailViewController::reloadData() {
    const SPWChildDetailControls shown = controls();
    m_postRecordButton->setVisible(shown.postButton);
    m_timeSequenceButton->setVisible(shown.timeFilterButton);
    // Visibility follows the controls: a director gets only the month button, and a child still
    // awaiting approval gets neither. Both are raised over the table, their sibling on the page.
    for (Button* button : {m_postRecordButton, m_timeSequenceButton})
        button->raise();
    // The inset is worked out again after the visibility changes, so the last rows can scroll
    // clear of the buttons.
    keepRowsClearOfButtons();
    navigationItem()->setRightBarButtonItem(shown.moreButton ? m_moreBarButton : nullptr);
    m_tableView->reloadData();
}

int SPWChildDetailViewController::numberOfRows(TableView*, int) {
    // Until the child is known the posts count with one row more, not the three above them.
    return int(m_growRecordList.size()) + (m_childInfo.isEmpty() ? 1 : RowsAbovePosts);
}

TableViewCell* SPWChildDetailViewController::cellForRow(TableView* tableView,
                                                        const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row == HeadRow) {
        auto* cell = static_cast<SPWChildHeadCell*>(
            tableView->dequeueReusableCell(SPWChildHeadCell::Identifier));
        cell->updateCellWithData(m_childInfo);
        cell->updateState(reviewState());
        // The status button shows only while controls() allows a review.
        cell->hideStatusButton(!controls().statusButton);
        // Cells are reused and can outlive this screen, so their actions hold a QPointer, and a
        // tap after the screen is gone does nothing.
        QPointer<SPWChildDetailViewController> weakSelf(this);
        cell->setStatusButtonAction([weakSelf] {
            if (weakSelf)
                weakSelf->reviewChild();
        });
        cell->setParentButtonAction([weakSelf] {
            if (weakSelf)
                weakSelf->performSegue(QStringLiteral("SPWParentListSegue"));
        });
        return cell;
    }
    if (row == LeaveRow) {
        auto* cell = static_cast<SPWChildLeaveCell*>(
            tableView->dequeueReusableCell(SPWChildLeaveCell::Identifier));
        cell->updateCellWidhData(m_leaveInfo);
        return cell;
    }
    if (row == GrowHeadRow) {
        // The row above the posts is a header while posts exist, and otherwise a placeholder cell
        // whose message appears only once m_noPosts is set.
        if (!m_growRecordList.isEmpty())
            return tableView->dequeueReusableCell(SPWChildGrowHeadCell::Identifier);
        auto* cell = static_cast<SPWNoGrowRecordCell*>(
            tableView->dequeueReusableCell(SPWNoGrowRecordCell::Identifier));
        cell->messageLabel()->setVisible(m_noPosts);
        return cell;
    }
    auto* cell = static_cast<SPWGrowRecordCell*>(
        tableView->dequeueReusableCell(SPWGrowRecordCell::Identifier));
    // QList::value() gives a null pointer for an index past the end, which is laid out with an
    // image ratio of 0.
    const std::shared_ptr<SPWGrowRecord> record = m_growRecordList.value(row - RowsAbovePosts);
    cell->setPropDelegate(this);
    cell->updateCellLayout(true, record ? record->imageRatio() : 0);
    cell->updateCellWithData(record);
    return cell;
}

qreal SPWChildDetailViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row == HeadRow)
        return SPWChildHeadCell::Height;
    if (row == LeaveRow)
        return SPWChildLeaveCell::Height;
    if (row == GrowHeadRow) {
        if (!m_growRecordList.isEmpty())
            return SPWChildGrowHeadCell::Height;
        // With no posts, the placeholder fills the page below the head and leave rows, but never
        // gets shorter than its own fixed height.
        return std::max<qreal>(SPWNoGrowRecordCell::Height, ViewGeometry::height(view()) -
                                                                SPWChildHeadCell::Height -
                                                                SPWChildLeaveCell::Height);
    }
    const std::shared_ptr<SPWGrowRecord> record = m_growRecordList.value(row - RowsAbovePosts);
    if (!record)
        return 0;
    // Heights are cached by record pointer, so the measuring cell fills each record once. The
    // cache is cleared whenever the list starts over.
    const auto known = m_heights.constFind(record.get());
    if (known != m_heights.constEnd())
        return *known;
    m_growRecordCell->updateCellLayout(true, record->imageRatio());
    m_growRecordCell->updateCellOnMainThread(record);
    const qreal height = m_growRecordCell->cellHeight(false);
    m_heights.insert(record.get(), height);
    return height;
}

void SPWChildDetailViewController::willDisplayCell(TableView*, TableViewCell*,
                                                   const IndexPath& indexPath) {
    // Reaching the last post row asks for the next page. With 20 posts, that is row 20 +
    // RowsAbovePosts - 1. An empty list never pages.
    if (m_growRecordList.isEmpty() ||
        indexPath.row != int(m_growRecordList.size()) + RowsAbovePosts - 1)
        return;
    if (const std::optional<SPWPaging::Stamp> next = m_paging.begin())
        getGrowRecord(*next);
}

void SPWChildDetailViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // Only the leave row opens anything: the child's full leave history.
    if (indexPath.row != LeaveRow)
        return;
    auto* history = Storyboard::make<SPWLeaveRecordViewController>();
    if (!history)
        return;
    history->setChildId(m_childId);
    pushScreen(history);
}

void SPWChildDetailViewController::prepareForSegue(const StoryboardSegue& segue, const QVariant&) {
    if (segue.identifier() != QLatin1String("SPWParentListSegue"))
        return;
    if (auto* parents = qobject_cast<SPWParentListViewController*>(segue.destination())) {
        parents->setChildId(m_childId);
        const QJsonValue name = m_childInfo.value(QStringLiteral("childName"));
        // A name that is not text is passed on as nothing.
        parents->setChildName(name.isString() ? OptionalString(name.toString()) : std::nullopt);
    }
}

// Decisions on the child.

void SPWChildDetailViewController::reviewChild() {
    // Checked again when the action runs, so a button left over from an earlier status does
    // nothing.
    if (!controls().statusButton)
        return;
    auto* sheet = new ActionSheet(QStringLiteral("审核"), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("通过"), QStringLiteral("不通过")});
    QPointer<SPWChildDetailViewController> weakSelf(this);
    sheet->setCallback([weakSelf](int index) {
        // Anything past the two choices, such as the cancel button, makes no request. The first
        // choice approves (state 3), the second rejects (state 4).
        if (!weakSelf || index > 1)
            return;
        weakSelf->reviewChildWithState(index == 0 ? 3 : 4);
    });
    // On the screen's own view, so it goes with the screen.
    sheet->show(view());
}

void SPWChildDetailViewController::deleteChild() {
    if (!controls().moreButton)
        return;
    auto* sheet =
        new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("删除")});
    QPointer<SPWChildDetailViewController> weakSelf(this);
    sheet->setCallback([weakSelf](int index) {
        // Choosing "删除" asks for removal, which is state 2.
        if (weakSelf && index == 0)
            weakSelf->reviewChildWithState(2);
    });
    sheet->show(view());
}

void SPWChildDetailViewController::reviewChildWithState(int state) {
    // Only one decision is in flight at a time, and only states 2 (remove), 3 (approve) and 4
    // (reject) are accepted.
    if (m_deciding || (state != 2 && state != 3 && state != 4))
        return;
    std::shared_ptr<SPWBaseHandler> handler;
    if (state == 2) {
        auto removal = std::make_shared<SPWDeleteChildHandler>();
        removal->deleteChild(m_childId, classId());
        handler = removal;
    } else {
        auto review = std::make_shared<SPWReviewChildHandler>();
        // The review request takes the state minus 2, so an approval sends 1 and a rejection sends
        // 2.
        review->setupReviewChild(m_childId, classId(), state - 2);
        handler = review;
    }
    // The flag is set before sending, and the answered hook clears it again once a reply comes
    // back.
    m_deciding = true;
    spw_send(this, handler,
             {.answered = [this] { m_deciding = false; },
              .success = [this, state](const QVariant&) { decided(state); },
              .leavesWhenRemovedFromClass = true});
}

void SPWChildDetailViewController::decided(int state) {
    // An approval keeps the screen open and sets the status to 1 (in class) locally. Bumping the
    // status counter stops an older status reply from undoing this. A rejection or removal leaves
    // the screen.
    if (state == 3) {
        ++m_statusGeneration;
        m_childStatus = QJsonObject{{"childId", m_childId.value_or(QString())}, {"reviewState", 1}};
        reloadData();
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

// Buttons, pictures and the month panel.

void SPWChildDetailViewController::postGrowRecordAction() {
    if (!controls().postButton)
        return;
    auto* composer = Storyboard::make<SPWAddGrowRecordViewController>();
    if (!composer)
        return;
    composer->setPropDelegate(this);
    // The composer starts with only this child chosen, and with an empty id when the child's id is
    // unknown.
    composer->setSelectedChildIds({m_childId.value_or(QString())});
    pushScreen(composer);
}

void SPWChildDetailViewController::Screening() {
    if (m_timeFilterView) {
        m_timeFilterView->raise();
        m_timeFilterView->ShowPickerView();
    }
}

void SPWChildDetailViewController::CheckBigImage(const QUrl& imageUrl) {
    Window* window = Application::shared()->window();
    // Any earlier picture is deleted first, so only one view sits on the window at a time.
    delete m_bigImageView.data();
    m_bigImageView = new ZVCheckBigImageView(QRectF(QPointF(), ScreenMetrics::size()), window);
    m_bigImageView->StartReviewImages(Image(), imageUrl);
    m_bigImageView->show();
    m_bigImageView->raise();
}

void SPWChildDetailViewController::PostSuccess() {
    // The screen starts over when it shows again, right after the composer closes.
    m_paging.startOver(m_paging.filter());
}

void SPWChildDetailViewController::CloseDate() {
    if (m_timeFilterView)
        m_timeFilterView->ClosePickerView();
}

void SPWChildDetailViewController::RecordDate(double seconds) {
    // Emptying the list and cache before reloading clears the table while the chosen month loads.
    m_growRecordList.clear();
    m_heights.clear();
    reloadData();
    // The seconds go out with no decimals, so 1500000000.0 is sent as "1500000000".
    startPosts(QString::asprintf("%.0f", seconds));
    if (m_timeFilterView)
        m_timeFilterView->ClosePickerView();
}

void SPWChildDetailViewController::ShowAllRecord() {
    m_growRecordList.clear();
    m_heights.clear();
    reloadData();
    // An empty filter asks for posts of every month again.
    startPosts(QString());
    if (m_timeFilterView)
        m_timeFilterView->ClosePickerView();
}
