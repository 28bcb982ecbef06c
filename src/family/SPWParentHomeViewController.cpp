/*
 * Runs the parent's home screen: a table of the current child's header, an approval notice,
 * today's meals, the action buttons and the latest growth posts, with the child's picture
 * stretching behind the rows. Refresh empties the child details and starts either the child list
 * (no current child) or the details. The details lead on to the review state for the first parent,
 * or to the child list for anyone else. Each of these verdict requests is counted in m_verdictsOut
 * while it travels, and the meals and posts are asked alongside once per child. Every answer ends
 * in reload, which rebuilds m_page through SPWParentHomeRows::page; the row, height and tap
 * methods read only m_page and the lists.
 */
#include "family/SPWParentHomeViewController.h"

#include "account/SPWParentCenterViewController.h"
#include "account/SPWParentInputInviteCodeViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "common/SPWNotifications.h"
#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "common/SPWUtilities.h"
#include "family/SPWMessageViewController.h"
#include "family/SPWParentAuditCell.h"
#include "family/SPWParentHomeHeadCell.h"
#include "models/SPWGrowRecord.h"
#include "models/SPWLiveRecord.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGetChildInfoHandler.h"
#include "models/handlers/SPWGetChildLiveRecordHandler.h"
#include "models/handlers/SPWGetGrowRecordHandler.h"
#include "models/handlers/SPWMyChildrenHandler.h"
#include "models/handlers/SPWNetwork.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"
#include "records/SPWGrowRecordCell.h"
#include "records/SPWGrowRecordListViewController.h"
#include "records/SPWLeaveViewController.h"
#include "records/SPWLifeRecordCell.h"
#include "records/SPWRatingViewController.h"
#include "school/SPWBusScheduleViewController.h"
#include "school/SPWClassScheduleViewController.h"
#include "widgets/SPWActionControl.h"
#include "widgets/SPWActionsCell.h"
#include "widgets/SPWArtworkList.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWBroadcastDot.h"
#include "widgets/SPWEmptyListView.h"
#include "widgets/SPWGroupHeadCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWSystemText.h"
#include "widgets/ZVCheckBigImageView.h"

#include <QJsonArray>
#include <algorithm>
#include <utility>

namespace {
using Kind = SPWParentHomeRows::Kind;
using Action = SPWParentHomeRows::Action;

// Reuse identifiers registered in viewDidLoad and dequeued in cellForRow; the two uses must name
// the same text or dequeueing finds no cell kind.
constexpr QLatin1StringView GroupHeadIdentifier{"SPWGroupHeadCell"};
constexpr QLatin1StringView ActionsIdentifier{"SPWActionsCell"};
constexpr QLatin1StringView LifeRecordIdentifier{"SPWLifeRecordCell"};
// Picture names shared by the bar, the group heads and artwork(), so the pictures prepared ahead
// of time are the ones the rows later draw.
constexpr QLatin1StringView CentrePicture{"grzx-common"};
constexpr QLatin1StringView BroadcastPicture{"guangbo-conmon"}; // the broadcast button's
constexpr QLatin1StringView LifeRecordsPicture{"jzhshy-shenghuojulu"};
constexpr QLatin1StringView GrowthPicture{"jzhshy-chengzhangjilu"};
// Matches the default headerHeight of a Page; heightForRow gives the notice row whatever the
// table's height leaves below a header of this height.
constexpr qreal CollapsedHeaderHeight = 142;

// The forms keep their own word on what the child's status is: a number or its text.
template <class Form>
void tellNotInClass(Form* form) {
    // Chosen at compile time for each form type: a form whose setChildStatus takes an
    // OptionalString gets the status as the text "3", any other gets the number 3.
    if constexpr (requires { form->setChildStatus(OptionalString(QStringLiteral("3"))); })
        form->setChildStatus(OptionalString(QStringLiteral("3")));
    else
        form->setChildStatus(3);
}

// The home's chain goes on after either answer: `use` takes a success in first, a failure is a
// toast of its message.
SPWScreenRequest goingOn(ViewController* home, std::function<void(const QVariant&)> use,
                         std::function<void()> then, bool showsProgress = true) {
    // The failure branch keeps only a guarded pointer to the home, so a pending request does not
    // keep the screen itself alive.
    QPointer<ViewController> weakHome(home);
    return {.success =
                [use, then](const QVariant& result) {
                    // `use` runs before `then` because `then` usually calls reload, which must see
                    // the fields `use` has just set: in getChildList, for example, m_isAudit is
                    // set first and then drawn.
                    use(result);
                    then();
                },
            .failure =
                [weakHome, then](const Error& error) {
                    // A failure still runs `then`, so the verdict counter is counted down and the
                    // pull-to-refresh ends; otherwise m_verdictsOut would stay above zero and the
                    // page would keep waiting for an answer that never comes.
                    spw_showToastMessage(error.localizedDescription(), weakHome);
                    then();
                },
            .showsProgress = showsProgress};
}
} // namespace

// Only the title is set here; the views are built in viewDidLoad and the first requests start from
// createView and viewWillAppear.
SPWParentHomeViewController::SPWParentHomeViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("宝宝首页"));
}

SPWParentHomeViewController::~SPWParentHomeViewController() {
    // Drops every observer block registered for this object, so no notification reaches a home
    // that no longer exists.
    NotificationCenter::defaultCenter().removeObserver(this);
}

SPWBroadcastButton* SPWParentHomeViewController::broadcastButton() const {
    return m_broadcastButton;
}

BarButtonItem* SPWParentHomeViewController::centerItem() const {
    return m_centerItem;
}

ImageView* SPWParentHomeViewController::backImage() const {
    return m_pBackImage;
}

// An empty text when the session has no uid; page, outcome and isFirstParent compare the child's
// parent against this value.
QString SPWParentHomeViewController::uid() const {
    return SPWSession::sharedInstance()->uid().value_or(QString());
}

// Builds the bar buttons, registers one factory per row kind, and creates the measuring cell, the
// stretching background picture and the refresh control.
void SPWParentHomeViewController::viewDidLoad() {
    QPointer<SPWParentHomeViewController> weakSelf(this);
    m_broadcastButton = spw_putBroadcastButton(this, [weakSelf] { weakSelf->showBroadcast(); });
    m_centerItem =
        BarButtonItem::withImage(ImageLibrary::pixmap(QString(CentrePicture)), [weakSelf] {
            if (weakSelf)
                weakSelf->performSegue(QStringLiteral("SPWParentCenterSegue"));
        });
    navigationItem()->setRightBarButtonItem(m_centerItem);

    TableView* table = tableView();
    table->setObjectName(QStringLiteral("parentHomeTable"));
    table->setTableFooterView(new QWidget);
    table->registerCell(SPWParentHomeHeadCell::Identifier,
                        [] { return new SPWParentHomeHeadCell; });
    table->registerCell(SPWParentAuditCell::Identifier, [] { return new SPWParentAuditCell; });
    table->registerCell(GroupHeadIdentifier, [] { return new SPWGroupHeadCell; });
    table->registerCell(ActionsIdentifier, [] { return new SPWActionsCell; });
    table->registerCell(LifeRecordIdentifier, [] { return new SPWLifeRecordCell; });
    table->registerCell(SPWGrowRecordCell::Identifier, [] { return new SPWGrowRecordCell; });
    // A hidden cell that never enters the table: heightForRow lays a growth post out in it and
    // reads the resulting height, which is then cached in m_growHeights.
    m_growRecordCell = new SPWGrowRecordCell(table);
    m_growRecordCell->setMeasuring(true);
    m_growRecordCell->hide();

    // The child's picture lies behind the rows and stretches as the page is pulled.
    const qreal width = ScreenMetrics::width();
    // A square as wide as the screen, lowered under the rows; the half-transparent overlay ignores
    // the mouse so taps fall through to the table.
    m_pBackImage = new ImageView(table);
    m_pBackImage->setObjectName(QStringLiteral("backImage"));
    m_pBackImage->setContentMode(ImageView::ContentMode::AspectFill);
    ViewGeometry::setFrame(m_pBackImage, QRectF(0, 0, width, width));
    auto* overlay = new QWidget(m_pBackImage);
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewGeometry::setBackgroundColor(overlay, spw_veil(77));
    ViewGeometry::setFrame(overlay, QRectF(0, 0, width, width));
    m_pBackImage->lower();
    // Each scroll moves or stretches the picture so it follows the rows and fills the gap when the
    // page is pulled down.
    connect(table, &ScrollView::didScroll, this, &SPWParentHomeViewController::scrollViewDidScroll);

    m_refreshControl = new RefreshControl(table);
    // A pull runs the full Refresh; doneWithView ends the spinner once the chain has answered.
    connect(m_refreshControl, &RefreshControl::refreshRequested, this,
            &SPWParentHomeViewController::Refresh);
}

QWidget* SPWParentHomeViewController::createView() {
    // The user refresh of the first appearance goes before the page is built, so the page builds
    // while the reply travels; its answer is heard from now on, and the appearance sends no
    // second one.
    observeUserRefresh();
    // The flag tells the first viewWillAppear that this request is already out, so it does not
    // send a second one.
    UpdateUserInfo();
    m_earlyUserRefresh = true;
    return TableViewController::createView();
}

// A user refresh from the server rebuilds the whole page. This is registered in createView and
// again in every viewWillAppear, which first removes all observers, so only one block is ever
// live.
void SPWParentHomeViewController::observeUserRefresh() {
    QPointer<SPWParentHomeViewController> weakSelf(this);
    NotificationCenter::defaultCenter().addObserver(this, SPWUserUpdatedNotification, nullptr,
                                                    [weakSelf](const Notification&) {
                                                        if (weakSelf)
                                                            weakSelf->Refresh();
                                                    });
}

void SPWParentHomeViewController::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Clearing first keeps the blocks from doubling when the home appears again or when createView
    // has already registered its observer.
    center.removeObserver(this);
    QPointer<SPWParentHomeViewController> weakSelf(this);
    // A broadcast asks for the unread count and for the user again; the user's answer then comes
    // back through the user refresh observer.
    center.addObserver(this, SPWBroadcastNotification, nullptr, [weakSelf](const Notification&) {
        if (!weakSelf)
            return;
        weakSelf->getMessagelist();
        weakSelf->UpdateUserInfo();
    });
    observeUserRefresh();
    ShowTableView();
    // std::exchange reads the flag and resets it: the first appearance after createView finds true
    // and skips; every later appearance finds false and sends the request.
    if (!std::exchange(m_earlyUserRefresh, false))
        UpdateUserInfo();
    getMessagelist();
    // Each appearance moves the face loading one stage on; after two stages it does nothing.
    loadNextFaces();
}

void SPWParentHomeViewController::viewDidDisappear(bool animated) {
    TableViewController::viewDidDisappear(animated);
    // A covered home hears neither notification.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// The session identifier is set before each update so the request goes out under it.
void SPWParentHomeViewController::UpdateUserInfo() {
    SPWSession* session = SPWSession::sharedInstance();
    session->setSessionIdentifier(QStringLiteral("parentVerify"));
    session->updateUserInfoFromServer();
}

// The user's recorded current child wins when it is usable; otherwise the childId of the shown
// details is used, and with neither there is none.
std::optional<QString> SPWParentHomeViewController::currentChildId() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    if (const auto now = SPWUtilities::usableId(user ? user->nowChildID() : std::nullopt))
        return now;
    return SPWUtilities::usableId(SPWParentHomeRows::text(m_childInfo, QStringLiteral("childId")));
}

// view() is called first so the table and the views viewDidLoad makes exist before reload and the
// empty state touch them.
void SPWParentHomeViewController::Refresh() {
    view();
    // Emptying the details and both once-per-refresh marks lets this refresh ask for everything
    // again; the immediate reload draws the emptied page while the replies travel.
    m_childInfo = QJsonObject();
    m_childListAsked = false;
    m_dayAskedFor.reset();
    reload();
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // No current child ("0", or none recorded): the list says which children there are.
    if (!SPWUtilities::usableId(user ? user->nowChildID() : std::nullopt)) {
        getChildList();
    } else {
        if (m_emptyView)
            m_emptyView->hide();
        getChildInfo();
    }
    // When there is already a current child, its meals and posts leave now; with none,
    // askForTheDay returns until the list or the details name one.
    askForTheDay();
    loadNextFaces();
}

// Lists every picture and face the page can draw, in the order the rows first appear, so loading
// and preparing follow what is seen first.
SPWArtworkList SPWParentHomeViewController::artwork() {
    // The bar's buttons, then the rows as their cells list themselves, with the pictures the
    // home hands the group heads and the action row.
    SPWArtworkList list{{}, {{QString(BroadcastPicture)}, {QString(CentrePicture)}}};
    list += SPWParentHomeHeadCell::artwork();
    list += SPWParentAuditCell::artwork();
    list += SPWGroupHeadCell::artwork();
    list.pictures += {{QString(LifeRecordsPicture)}, {QString(GrowthPicture)}};
    list += SPWLifeRecordCell::artwork();
    list += SPWActionControl::artwork();
    // One picture per action button, in the order of the Action values.
    for (Action action : {Action::Leave, Action::Schedule, Action::Bus, Action::Rating})
        list.pictures.append({SPWParentHomeRows::imageName(action)});
    list += SPWGrowRecordCell::artwork();
    return list;
}

void SPWParentHomeViewController::loadFaces() {
    artwork().loadFaces();
}

void SPWParentHomeViewController::prepareArtwork() {
    artwork().preparePictures();
}

// Stage 0 loads the header's faces, stage 1 loads the whole list, and from stage 2 on nothing is
// loaded. For example, the first appearance loads stage 0 and Refresh then loads stage 1.
void SPWParentHomeViewController::loadNextFaces() {
    // One part while each request of the first load travels (the user refresh, then the child),
    // since a face per size is a millisecond or more on first use: the head's first, as it shows
    // first.
    if (m_facesLoaded == 0)
        SPWParentHomeHeadCell::artwork().loadFaces();
    else if (m_facesLoaded == 1)
        artwork().loadFaces();
    m_facesLoaded = std::min(m_facesLoaded + 1, 2);
}

// Marks the list as asked for this refresh, so childInfoAnswered does not send it again, and
// counts it as a verdict in flight until its `then` runs.
void SPWParentHomeViewController::getChildList() {
    m_childListAsked = true;
    ++m_verdictsOut;
    auto handler = std::make_shared<SPWMyChildrenHandler>();
    handler->setupGetChildren();
    QPointer<SPWParentHomeViewController> weakSelf(this);
    spw_send(this, handler,
             goingOn(
                 this,
                 [weakSelf](const QVariant& result) {
                     SPWParentHomeViewController* self = weakSelf;
                     const QJsonArray children =
                         resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
                     // No children shows the empty state; `then` still runs, counts the verdict
                     // down and reloads.
                     if (children.isEmpty()) {
                         self->showEmptyView();
                         return;
                     }
                     self->ShowTableView();
                     // Only when no details are known yet does the first child become current,
                     // with its details and day asked for; a list asked after the details keeps
                     // the child they name.
                     if (self->m_childInfo.isEmpty()) {
                         self->m_childInfo = children.first().toObject();
                         self->getChildInfo();
                         self->askForTheDay();
                     }
                     // The approval is read from m_childInfo as a list entry, whether it has just
                     // been taken from the list or came from the details.
                     self->m_isAudit = SPWParentHomeRows::approvedByList(self->m_childInfo);
                     self->SetBackgroundImageView();
                 },
                 [weakSelf] {
                     // Counted down before reload, so the rebuilt page no longer treats the
                     // verdict as on its way.
                     --weakSelf->m_verdictsOut;
                     weakSelf->reload();
                     weakSelf->doneWithView();
                 }));
}

// Without a current child no request is sent; the chain then depends on the list.
void SPWParentHomeViewController::getChildInfo() {
    const std::optional<QString> childId = currentChildId();
    if (!childId)
        return;
    auto handler = std::make_shared<SPWGetChildInfoHandler>();
    handler->setupGetChild(childId);
    QPointer<SPWParentHomeViewController> weakSelf(this);
    // Whose child it is is judged against the user who asked.
    const QString askedBy = uid();
    spw_send(this, handler,
             goingOn(
                 this,
                 [weakSelf](const QVariant& result) {
                     SPWParentHomeViewController* self = weakSelf;
                     const QJsonValue data =
                         resultAs<QJsonValue>(result, std::nullopt).value_or(QJsonValue());
                     // Taken for a child it would empty the page and send the chain round the
                     // list again; like a failure it keeps what is shown.
                     if (!SPWParentHomeRows::isChildObject(data)) {
                         spw_showToastMessage(SPW_invalidresponseData().localizedDescription(),
                                              self);
                         return;
                     }
                     // The accepted details become the session's current child and school, so
                     // later calls to currentChildId and other screens use the same child.
                     self->m_childInfo = data.toObject();
                     SPWSession* session = SPWSession::sharedInstance();
                     if (const auto user = session->loggedInUser())
                         user->setNowChildID(
                             SPWParentHomeRows::text(self->m_childInfo, QStringLiteral("childId")));
                     session->updateSchoolId(
                         SPWParentHomeRows::text(self->m_childInfo, QStringLiteral("schoolId")));
                     self->SetBackgroundImageView();
                 },
                 [weakSelf, askedBy] { weakSelf->childInfoAnswered(askedBy); }));
}

// Runs after the details request, whether it succeeded or failed, with m_childInfo holding the new
// details or whatever was there before.
void SPWParentHomeViewController::childInfoAnswered(const QString& askedBy) {
    // Which verdict counts depends on whose child it is, so only these wait for the details.
    if (SPWParentHomeRows::isFirstParent(m_childInfo, askedBy)) {
        getChildStatus();
    } else if (!m_childListAsked) {
        // Once per refresh: a list that leads to details that lead to the list again would
        // never end.
        getChildList();
    }
    // The details name the current child: one other than asked for has its day asked now.
    askForTheDay();
    reload();
    doneWithView();
}

// Once per child and refresh. Refresh resets the mark; a first call for child "12" asks and stores
// "12", a second call for "12" returns, and if the details then make "15" current, "15" is asked.
void SPWParentHomeViewController::askForTheDay() {
    // The meals and posts need only the child's id, so they travel with the details and the
    // verdict instead of after them; once per child and refresh.
    const std::optional<QString> childId = currentChildId();
    if (!childId || m_dayAskedFor == childId)
        return;
    m_dayAskedFor = childId;
    getLiveRecord();
    getGrowRecord();
}

// Not shown with progress. Only a successful reply sets m_isAudit, from the truth value of
// reviewState; a failure leaves the approval as it was.
void SPWParentHomeViewController::getChildStatus() {
    auto handler = std::make_shared<SPWGetChildInfoHandler>();
    handler->setupGetChildStatus(currentChildId());
    ++m_verdictsOut;
    QPointer<SPWParentHomeViewController> weakSelf(this);
    spw_send(this, handler,
             goingOn(
                 this,
                 [weakSelf](const QVariant& result) {
                     const QJsonObject state =
                         resultAs<QJsonObject>(result, std::nullopt).value_or(QJsonObject());
                     weakSelf->m_isAudit =
                         Values::truthValue(state.value(QStringLiteral("reviewState")));
                 },
                 [weakSelf] {
                     --weakSelf->m_verdictsOut;
                     // The review state can come back after the details have changed the current
                     // child, so the day is checked again before the page is rebuilt.
                     weakSelf->askForTheDay();
                     weakSelf->reload();
                 },
                 false));
}

// The meal list is replaced only when the result is a list of records; any other result keeps the
// meals already shown.
void SPWParentHomeViewController::getLiveRecord() {
    const std::optional<QString> childId = currentChildId();
    if (!childId)
        return;
    auto handler = std::make_shared<SPWGetChildLiveRecordHandler>();
    handler->setupGetTodayLiveRecords(childId);
    QPointer<SPWParentHomeViewController> weakSelf(this);
    spw_send(this, handler,
             goingOn(
                 this,
                 [weakSelf](const QVariant& result) {
                     if (const auto records =
                             resultAs<QList<std::shared_ptr<SPWLiveRecord>>>(result, std::nullopt))
                         weakSelf->m_liveRecordList = *records;
                 },
                 [weakSelf] { weakSelf->reload(); }, false));
}

void SPWParentHomeViewController::getGrowRecord() {
    const std::optional<QString> childId = currentChildId();
    if (!childId)
        return;
    auto handler = std::make_shared<SPWGetGrowRecordHandler>();
    // Asks for the first page from position 0, GrowRecordPageCount posts long.
    handler->setupGetGrowRecordWithChildID(childId, QString(), 0, GrowRecordPageCount);
    QPointer<SPWParentHomeViewController> weakSelf(this);
    spw_send(this, handler,
             goingOn(
                 this,
                 [weakSelf](const QVariant& result) {
                     if (const auto records = resultAs<QList<std::shared_ptr<SPWGrowRecord>>>(
                             result, std::nullopt)) {
                         weakSelf->m_growRecordList = *records;
                         // Heights are cached per record pointer, so a new list clears them: the
                         // old pointers no longer name what is drawn.
                         weakSelf->m_growHeights.clear();
                     }
                 },
                 [weakSelf] { weakSelf->reload(); }, false));
}

// The button is looked up when the answer arrives, through a guarded pointer, so a home that has
// gone gives null instead of its old button.
void SPWParentHomeViewController::getMessagelist() {
    QPointer<SPWParentHomeViewController> weakSelf(this);
    spw_askForUnreadBroadcasts(this, [weakSelf]() -> SPWBroadcastButton* {
        return weakSelf ? weakSelf->m_broadcastButton.data() : nullptr;
    });
}

// The page waits for a verdict while any list or review-state request counted in m_verdictsOut is
// still out.
void SPWParentHomeViewController::reload() {
    m_page = SPWParentHomeRows::page(m_childInfo, m_isAudit, int(m_liveRecordList.size()),
                                     int(m_growRecordList.size()), uid(), m_verdictsOut > 0);
    tableView()->reloadData();
}

// Ends the pull-to-refresh spinner only when one is running, since the same method ends both
// pulled and automatic refreshes.
void SPWParentHomeViewController::doneWithView() {
    if (m_refreshControl && m_refreshControl->isRefreshing())
        m_refreshControl->endRefreshing();
}

// A missing or empty headIcon gives an empty URL, which the image view receives like any other
// address.
void SPWParentHomeViewController::SetBackgroundImageView() {
    if (!m_pBackImage)
        return;
    const std::optional<QString> address =
        SPWParentHomeRows::text(m_childInfo, QStringLiteral("headIcon"));
    m_pBackImage->setImageUrl(address ? QUrl(*address) : QUrl());
}

// With a screen 375 wide and y = -40, the picture becomes 415 by 415 at x = -20, widening by 20 on
// each side with its top kept at 0; with y = 100 it sits 100 higher, moving with the rows.
void SPWParentHomeViewController::scrollViewDidScroll() {
    if (!m_pBackImage)
        return;
    const qreal width = ScreenMetrics::width();
    const qreal y = tableView()->contentOffset().y();
    // Pulled down: the picture grows from the top and fills the gap; otherwise it moves with
    // the rows.
    if (y <= 0)
        ViewGeometry::setFrame(m_pBackImage, QRectF(y / 2, 0, width - y, width - y));
    else
        ViewGeometry::setFrame(m_pBackImage, QRectF(0, -y, width, width));
    // Each overlay is resized to the picture's new size so the veil keeps covering it while it
    // stretches.
    for (QWidget* overlay : m_pBackImage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        ViewGeometry::setFrame(overlay, QRectF(QPointF(), m_pBackImage->size()));
}

// The empty state.

void SPWParentHomeViewController::ShowTableView() {
    // Reverses showEmptyView: rows, picture and scrolling come back and the empty state is hidden
    // if it was ever built.
    TableView* table = tableView();
    table->contentView()->show();
    if (m_pBackImage)
        m_pBackImage->show();
    table->setScrollEnabled(true);
    if (m_emptyView)
        m_emptyView->hide();
}

// Hides the rows and the picture and stops scrolling; the empty state is built on first use and
// then reused.
void SPWParentHomeViewController::showEmptyView() {
    TableView* table = tableView();
    table->contentView()->hide();
    if (m_pBackImage)
        m_pBackImage->hide();
    table->setScrollEnabled(false);
    if (!m_emptyView)
        buildEmptyView();
    m_emptyView->show();
    m_emptyView->raise();
}

// Lays the pieces out from the top down, each below the bottom of the one before, and finally
// centres the whole block vertically in the table.
void SPWParentHomeViewController::buildEmptyView() {
    TableView* table = tableView();
    const qreal width = ViewGeometry::width(table);
    m_emptyView = new QWidget(table);
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    ViewGeometry::setBackgroundColor(m_emptyView, SPWPageGrey);

    auto* picture = new ImageView(m_emptyView);
    picture->setImage(ImageLibrary::image(QStringLiteral("shenhedengdai")));
    const QSizeF pictureSize = picture->image().size();
    ViewGeometry::setFrame(picture, QRectF((width - pictureSize.width()) / 2, 0,
                                           pictureSize.width(), pictureSize.height()));

    auto* text =
        new Label(QStringLiteral("您还没有设置孩子\n请到个人中心-子女管理中设置"), m_emptyView);
    text->setFont(spw_systemFont(14));
    text->setTextColor(SPWGreyText);
    text->setAlignment(Qt::AlignCenter);
    text->setNumberOfLines(0);
    const QSizeF textSize = text->sizeHint();
    ViewGeometry::setFrame(text, QRectF((width - textSize.width()) / 2,
                                        ViewGeometry::bottom(picture) + 10, textSize.width(),
                                        textSize.height()));

    auto* bind = new Button(m_emptyView);
    bind->setObjectName(QStringLiteral("bindChildButton"));
    bind->setTitle(QStringLiteral("现在就去"));
    bind->setTitleColor(SPWMainColor);
    bind->setTitleFont(spw_systemFont(14));
    ViewGeometry::setBorder(bind, 0.5, SPWMainColor);
    ViewGeometry::setCornerRadius(bind, 2);
    ViewGeometry::setFrame(bind,
                           QRectF((width - 100) / 2, ViewGeometry::bottom(text) + 20, 100, 30));
    bind->addTouchUpInside([this] { bindChildAction(); });

    auto* strip = new QWidget(m_emptyView);
    ViewGeometry::setFrame(
        strip, QRectF((width - 260) / 2, ViewGeometry::bottom(bind) + 51 - 11, 260, 22));
    auto* stripText = new Label(QStringLiteral("如果您的真实身份不是家长，请点击"), strip);
    stripText->setFont(spw_systemFont(12));
    stripText->setTextColor(Qt::red);
    ViewGeometry::setFrame(stripText, QRectF(0, 0, 192, 22));
    auto* change = new Button(strip);
    change->setObjectName(QStringLiteral("changeIdentityButton"));
    change->setBackgroundImage(
        ImageLibrary::pixmap(QStringLiteral("ChangeId_Nor"), QSizeF(62, 22)));
    change->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("ChangeId_Sel"), QSizeF(62, 22)),
                               Button::State::Highlighted);
    // The button sits at the right end of the 260-wide strip, from x = 198, after the 192-wide
    // text.
    ViewGeometry::setFrame(change, QRectF(260 - 62, 0, 62, 22));
    change->addTouchUpInside([this] { ChangeIdentify(); });

    const qreal height = ViewGeometry::bottom(strip);
    // Centred vertically: a table 600 high and a block 400 high give a top of 100.
    ViewGeometry::setFrame(m_emptyView,
                           QRectF(0, (ViewGeometry::height(table) - height) / 2, width, height));
}

// The rows.

int SPWParentHomeViewController::numberOfRows(TableView*, int) {
    // The row count comes only from the last page reload built, so it changes only through reload.
    return int(m_page.rows.size());
}

TableViewCell* SPWParentHomeViewController::cellForRow(TableView* tableView,
                                                       const IndexPath& indexPath) {
    // An index beyond the page falls back to a header row, so a stale index still gets a cell.
    const SPWParentHomeRows::Row row = m_page.rows.value(indexPath.row, {Kind::Header});
    switch (row.kind) {
    case Kind::Header: {
        auto* cell = static_cast<SPWParentHomeHeadCell*>(
            tableView->dequeueReusableCell(SPWParentHomeHeadCell::Identifier));
        cell->hideChildInfo(m_page.hideChildInfo);
        cell->updateCellWithData(m_childInfo);
        // An approval not yet known is shown as not approved.
        cell->setIsAudit(m_isAudit.value_or(false));
        cell->SetChildStatus(Values::integerValue(m_childInfo.value(QStringLiteral("status"))));
        QPointer<SPWParentHomeViewController> weakSelf(this);
        cell->setCallback([weakSelf](int index) {
            if (weakSelf)
                weakSelf->showTeacher(index);
        });
        return cell;
    }
    case Kind::Notice: {
        auto* cell = static_cast<SPWParentAuditCell*>(
            tableView->dequeueReusableCell(SPWParentAuditCell::Identifier));
        // A page without a notice gives the row an empty title.
        cell->titleLabel()->setText(m_page.notice.value_or(QString()));
        cell->setPropDelegate(this);
        cell->SetChildStatus(
            Values::integerValue(m_childInfo.value(QStringLiteral("status"))),
            SPWParentHomeRows::text(m_childInfo, QStringLiteral("parentId")).value_or(QString()));
        return cell;
    }
    case Kind::LifeRecordHead:
    case Kind::GrowRecordHead: {
        auto* cell =
            static_cast<SPWGroupHeadCell*>(tableView->dequeueReusableCell(GroupHeadIdentifier));
        ViewGeometry::setBackgroundColor(cell, Qt::white);
        if (row.kind == Kind::LifeRecordHead)
            cell->updateCellWithImage(ImageLibrary::image(QString(LifeRecordsPicture)),
                                      QStringLiteral("生活记录"));
        else
            cell->updateCellWithImage(ImageLibrary::image(QString(GrowthPicture)),
                                      QStringLiteral("联系册"));
        return cell;
    }
    case Kind::LifeRecord: {
        auto* cell =
            static_cast<SPWLifeRecordCell*>(tableView->dequeueReusableCell(LifeRecordIdentifier));
        cell->updateCellWithLiveRecord(m_liveRecordList.value(row.item));
        // Only the last meal shows the separator: with 3 meals, item 2.
        cell->showSeperatorLine(row.item == m_liveRecordList.size() - 1);
        return cell;
    }
    case Kind::Actions: {
        auto* cell =
            static_cast<SPWActionsCell*>(tableView->dequeueReusableCell(ActionsIdentifier));
        ViewGeometry::setBackgroundColor(cell, Qt::white);
        QVariantList actions;
        // The buttons follow the page's order of actions; each button carries its action's number
        // as its index.
        for (Action action : m_page.actions)
            actions.append(
                QVariantMap{{QStringLiteral("image"), SPWParentHomeRows::imageName(action)},
                            {QStringLiteral("title"), SPWParentHomeRows::title(action)},
                            {QStringLiteral("index"), QString::number(int(action))}});
        cell->addActions(actions);
        const QList<Action> shown = m_page.actions;
        QPointer<SPWParentHomeViewController> weakSelf(this);
        // The cell reports a position among its buttons, not an action number, so the page's list
        // is copied here and the taps keep matching these buttons even after a later reload; a
        // position past the end is ignored.
        cell->setCallback([weakSelf, shown](quint64 position) {
            if (weakSelf && position < quint64(shown.size()))
                weakSelf->performAction(shown.at(qsizetype(position)));
        });
        return cell;
    }
    case Kind::GrowRecord: {
        auto* cell = static_cast<SPWGrowRecordCell*>(
            tableView->dequeueReusableCell(SPWGrowRecordCell::Identifier));
        const std::shared_ptr<SPWGrowRecord> record = m_growRecordList.value(row.item);
        cell->HideSepLine0(row.item != 1);
        // A missing record is laid out with an image ratio of 0.
        cell->updateCellLayout(true, record ? record->imageRatio() : 0);
        cell->updateCellWithData(record);
        cell->setPropDelegate(this);
        return cell;
    }
    }
    // Reached only with a Kind value outside the enumeration.
    return nullptr;
}

qreal SPWParentHomeViewController::heightForRow(TableView* tableView, const IndexPath& indexPath) {
    const SPWParentHomeRows::Row row = m_page.rows.value(indexPath.row, {Kind::Header});
    switch (row.kind) {
    case Kind::Header:
        return m_page.headerHeight;
    case Kind::Notice:
        // The notice fills the rest of the table below a collapsed header: a table 600 high gives
        // 458, and a table lower than 142 gives 0.
        return std::max<qreal>(0, ViewGeometry::height(tableView) - CollapsedHeaderHeight);
    case Kind::LifeRecordHead:
    case Kind::GrowRecordHead:
        return 45;
    case Kind::LifeRecord:
        return SPWLifeRecordCell::RowHeight;
    case Kind::Actions:
        return 95;
    case Kind::GrowRecord: {
        const std::shared_ptr<SPWGrowRecord> record = m_growRecordList.value(row.item);
        // A missing record, or no measuring cell, gives the row no height.
        if (!record || !m_growRecordCell)
            return 0;
        // Each post is measured once; later calls for the same record pointer return the cached
        // height until getGrowRecord replaces the list.
        auto known = m_growHeights.constFind(record.get());
        if (known != m_growHeights.constEnd())
            return *known;
        m_growRecordCell->updateCellLayout(true, record->imageRatio());
        m_growRecordCell->updateCellOnMainThread(record);
        const qreal height = m_growRecordCell->cellHeight(true);
        m_growHeights.insert(record.get(), height);
        return height;
    }
    }
    return 0;
}

// Only the two group heads and a notice that asks again respond to a tap; other rows are
// deselected and do nothing.
void SPWParentHomeViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    // Rows open screens; none stays marked.
    tableView->deselectRow(indexPath, false);
    const SPWParentHomeRows::Row row = m_page.rows.value(indexPath.row, {Kind::Header});
    if (row.kind == Kind::LifeRecordHead)
        performSegue(QStringLiteral("SPWLiveRecordListSegue"));
    else if (row.kind == Kind::GrowRecordHead)
        performSegue(QStringLiteral("SPWGrowRecordSegue"));
    else if (row.kind == Kind::Notice && m_page.noticeAsksAgain)
        Refresh();
}

// What the page opens.

void SPWParentHomeViewController::performAction(Action action) {
    // A refusal shows its toast and opens nothing; only Open goes on to the screen of the action.
    switch (SPWParentHomeRows::outcome(m_childInfo, action, uid())) {
    case SPWParentHomeRows::Outcome::RefusedGraduated:
        spw_showToastMessage(QStringLiteral("孩子已毕业"), this);
        return;
    case SPWParentHomeRows::Outcome::RefusedNotInClass:
        spw_showToastMessage(QStringLiteral("孩子已经不属于本班,不能查阅/无法提交"), this);
        return;
    case SPWParentHomeRows::Outcome::RefusedNoRight:
        spw_showToastMessage(QStringLiteral("您没有权限！"), this);
        return;
    case SPWParentHomeRows::Outcome::Open:
        break;
    }
    switch (action) {
    case Action::Leave:
        performSegue(QStringLiteral("SPWLeaveSegue"));
        break;
    case Action::Schedule:
        performSegue(QStringLiteral("SPWClassScheduleSegue"));
        break;
    case Action::Bus: {
        // The bus schedule is made in code rather than through a segue, so the school id is set
        // here before it is pushed.
        auto* bus = new SPWBusScheduleViewController;
        bus->setSchoolID(SPWParentHomeRows::text(m_childInfo, QStringLiteral("schoolId")));
        pushScreen(bus);
        break;
    }
    case Action::Rating:
        performSegue(QStringLiteral("SPWRatingSegue"));
        break;
    }
}

// Hands each destination the part of the child details it needs; destinations not named here get
// nothing.
void SPWParentHomeViewController::prepareForSegue(const StoryboardSegue& segue, const QVariant&) {
    ViewController* destination = segue.destination();
    const bool notInClass = SPWParentHomeRows::isNotInClass(m_childInfo);
    if (auto* schedule = qobject_cast<SPWClassScheduleViewController*>(destination)) {
        schedule->setClassId(SPWParentHomeRows::text(m_childInfo, QStringLiteral("classId")));
    } else if (auto* center = qobject_cast<SPWParentCenterViewController*>(destination)) {
        // The centre's approval is worked out from the details alone, not from m_isAudit.
        center->setChildAuditState(SPWParentHomeRows::childAuditState(m_childInfo));
        center->setChildInfo(m_childInfo);
    } else if (auto* growList = qobject_cast<SPWGrowRecordListViewController*>(destination)) {
        growList->setChildInfo(m_childInfo);
    } else if (auto* leave = qobject_cast<SPWLeaveViewController*>(destination)) {
        // The leave and rating forms are told the status only when the child is not in a class;
        // otherwise they keep their own.
        if (notInClass)
            tellNotInClass(leave);
    } else if (auto* rating = qobject_cast<SPWRatingViewController*>(destination)) {
        if (notInClass)
            tellNotInClass(rating);
    }
}

void SPWParentHomeViewController::showTeacher(int index) {
    // An index past the teacher list reads an empty object, whose uid then gives no teacher id.
    const QJsonObject teacher =
        m_childInfo.value(QStringLiteral("teachers")).toArray().at(index).toObject();
    auto* info = Storyboard::make<SPWTeacherInfoViewController>();
    // No screen is pushed when the storyboard gives none.
    if (!info)
        return;
    info->setTeacherId(SPWParentHomeRows::text(teacher, QStringLiteral("uid")));
    pushScreen(info);
}

void SPWParentHomeViewController::showBroadcast() {
    // The result of make goes to pushScreen unchecked, unlike the other storyboard screens here.
    pushScreen(Storyboard::make<SPWMessageViewController>());
}

void SPWParentHomeViewController::bindChildAction() {
    pushScreen(Storyboard::make<SPWParentInputInviteCodeViewController>());
}

// Opens the invite code entry with the shown child's id set, so the code links this child again
// rather than a new one.
void SPWParentHomeViewController::ChildAgainAssociatedClass() {
    auto* entry = Storyboard::make<SPWParentInputInviteCodeViewController>();
    if (!entry)
        return;
    entry->setPropChildId(SPWParentHomeRows::text(m_childInfo, QStringLiteral("childId")));
    pushScreen(entry);
}

void SPWParentHomeViewController::ChangeIdentify() {
    auto* identity = Storyboard::make<SPWSelectIdentityViewController>();
    if (!identity)
        return;
    identity->setPropChangeIdentify(true);
    pushScreen(identity);
}

// The viewer covers the whole screen on the application's window, above whatever is shown, and
// starts on the image at the given address.
void SPWParentHomeViewController::CheckBigImage(const QUrl& imageUrl) {
    Window* window = Application::shared()->window();
    auto* viewer = new ZVCheckBigImageView(QRectF(QPointF(), ScreenMetrics::size()), window);
    viewer->StartReviewImages(Image(), imageUrl);
    viewer->show();
    viewer->raise();
}
