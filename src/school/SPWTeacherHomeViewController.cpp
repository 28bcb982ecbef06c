/*
 * Runs the teacher's class home: a collection grid of children with the class header above it, or
 * a centred notice in place of the grid when the logged-in user has no class or is not yet
 * approved. Loading runs from createView (the early class request) through viewWillAppear,
 * refresh, loadClass and sendClassRequest; the view model's completion lands in classLoaded, which
 * rebuilds the header, relays out the grid and reloads it. Broadcast and user-update notifications
 * are observed only while the screen is shown. Header taps come back through weak callbacks to the
 * show methods, most of which refuse with an alert for a graduated class; the leave-list tap also
 * stores the leave count that the header's red mark is compared against.
 */
#include "school/SPWTeacherHomeViewController.h"

#include "account/SPWInviteCodeViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "account/SPWTeacherCenterViewController.h"
#include "account/SPWTeacherInfoViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "common/SPWNotifications.h"
#include "common/SPWPalette.h"
#include "family/SPWChildDetailViewController.h"
#include "family/SPWMessageViewController.h"
#include "models/SPWSession.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWAddGrowRecordViewController.h"
#include "records/SPWLeaveListViewController.h"
#include "school/SPWClassGrid.h"
#include "school/SPWTeacherClassHeader.h"
#include "school/SPWTeacherHomeViewModel.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWBroadcastDot.h"
#include "widgets/SPWChildAvatarView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWSystemText.h"
#include "widgets/SPWViewAlerts.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaObject>
#include <cmath>
#include <utility>

namespace {

// A picture at its own size.
ImageView* makeImage(const Image& image, QWidget* parent) {
    auto* view = new ImageView(parent);
    view->setImage(image);
    ViewGeometry::setFrame(view, QRectF(QPointF(0, 0), image.size()));
    return view;
}
} // namespace

SPWTeacherHomeViewController::SPWTeacherHomeViewController(QObject* parent)
    : SPWClassGridViewController(CellIdentifier, parent) {
    setTitle(QStringLiteral("班级主页"));
    // The view model exists from construction on, so the class request sent from createView
    // already has one.
    m_viewModel = std::make_shared<SPWTeacherHomeViewModel>();
}

SPWTeacherHomeViewController::~SPWTeacherHomeViewController() {
    // Observers are also removed in viewDidDisappear; this covers a controller destroyed while it
    // is still shown.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SPWTeacherHomeViewController::layoutPage() {
    QWidget* page = m_collectionView ? m_collectionView->parentWidget() : nullptr;
    if (!page)
        return;
    // The phone's grid was 15 points narrower than the screen and let its header run on to the
    // screen's edge; a widget clips, so ours spans the page and keeps the tiles centred in it.
    const qreal width = page->width();
    // Four tiles a row, centred, with the grid's own margins below the header.
    CollectionViewFlowLayout layout;
    layout.itemSize = SPWChildAvatarView::avatarSize();
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 8;
    // The side inset is half the width left over after four tiles. A 375-wide page with 80-wide
    // tiles gives (375 − 320) / 2 = 27.5 on each side; a page narrower than four tiles gets 0.
    const qreal side = std::max<qreal>(0, (width - 4 * layout.itemSize.width()) / 2);
    layout.sectionInset = QMarginsF(side, 4, side, 20);
    // The header's current height sets the space reserved above the tiles; with no header yet it
    // is 0.
    layout.headerHeight = m_header ? ViewGeometry::height(m_header) : 0;
    m_collectionView->setGeometry(page->rect());
    m_collectionView->setLayout(layout);
    // Keeps the notice centred vertically when the page's height changes.
    if (m_emptyView)
        ViewGeometry::setCenterY(m_emptyView, page->height() / 2.0);
}

void SPWTeacherHomeViewController::viewDidLoad() {
    // The right bar item opens the teacher centre through its segue, where prepareForSegue passes
    // the graduation flag.
    m_centerItem =
        BarButtonItem::withImage(ImageLibrary::pixmap(QStringLiteral("grzx-common")),
                                 [this] { performSegue(QStringLiteral("SPWTeacherCenterSegue")); });
    navigationItem()->setRightBarButtonItem(m_centerItem);

    QPointer<SPWTeacherHomeViewController> weakSelf(this);
    m_broadcastButton = spw_putBroadcastButton(this, [weakSelf] { weakSelf->openMessageList(); });

    // Pulling the grid down calls refresh, the same path viewWillAppear takes; classLoaded or
    // showNotice then ends the refresh.
    m_refreshControl = new RefreshControl(m_collectionView);
    connect(m_refreshControl, &RefreshControl::refreshRequested, this,
            &SPWTeacherHomeViewController::refresh);
}

QWidget* SPWTeacherHomeViewController::createView() {
    // The class request goes before the page is built, so the page builds while the reply
    // travels; the first appearance then waits for this request instead of sending another.
    if (!noticeForUser()) {
        sendClassRequest();
        m_earlyClassRequest = true;
    }
    return SPWClassGridViewController::createView();
}

void SPWTeacherHomeViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing before adding means repeated appearances never register a notification twice.
    center.removeObserver(this);
    QPointer<SPWTeacherHomeViewController> weakSelf(this);
    // A broadcast refreshes the unread count. A user update reruns refresh, which can switch
    // between the grid and a notice.
    center.addObserver(this, SPWBroadcastNotification, nullptr, [weakSelf](const Notification&) {
        if (weakSelf)
            weakSelf->loadMessageList();
    });
    center.addObserver(this, SPWUserUpdatedNotification, nullptr, [weakSelf](const Notification&) {
        if (weakSelf)
            weakSelf->refresh();
    });
    // Every appearance reloads both the class and the unread broadcasts.
    refresh();
    loadMessageList();
}

void SPWTeacherHomeViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::optional<SPWTeacherHomeViewController::Notice>
SPWTeacherHomeViewController::noticeForUser() const {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    const QString classId = user ? user->classID().value_or(QString()) : QString();
    // A class id that is missing or empty is no class either: there is nothing to ask for.
    if (classId.isEmpty() || classId == QLatin1String("0"))
        return Notice::NoClass;
    // An absent audit status is treated the same as one that reads false.
    if (!user->auditStatus() || !Values::boolValue(*user->auditStatus()))
        return Notice::AwaitingApproval;
    return std::nullopt;
}

void SPWTeacherHomeViewController::refresh() {
    // view() is called first so that the page exists before the grid or the notice is touched.
    view();
    if (const auto notice = noticeForUser()) {
        showNotice(*notice);
        return;
    }
    // Undoes what showNotice set: a white background, the notice hidden and the grid shown.
    ViewGeometry::setBackgroundColor(view(), Qt::white);
    if (m_emptyView)
        m_emptyView->hide();
    m_collectionView->show();
    // Any indicator left from earlier is taken down before loadClass shows its own.
    spw_hideProgress(this);
    loadClass();
}

void SPWTeacherHomeViewController::loadClass() {
    spw_showProgress(this);
    // The first load after the page was built is the request sent before it.
    if (!std::exchange(m_earlyClassRequest, false))
        sendClassRequest();
}

SPWArtworkList SPWTeacherHomeViewController::artwork() {
    // The bar's buttons, then the header and the grid's tiles as they list themselves.
    SPWArtworkList list{{}, {{QStringLiteral("grzx-common")}, {QStringLiteral("guangbo-conmon")}}};
    list += SPWTeacherClassHeader::artwork();
    list += SPWClassGrid::tileArtwork();
    return list;
}

void SPWTeacherHomeViewController::loadFaces() {
    // Each call builds a fresh list from artwork(), so faces added to the header or tiles are
    // picked up here.
    artwork().loadFaces();
}

void SPWTeacherHomeViewController::prepareArtwork() {
    artwork().preparePictures();
}

void SPWTeacherHomeViewController::sendClassRequest() {
    QPointer<SPWTeacherHomeViewController> weakSelf(this);
    m_viewModel->loadClassInfoWithCompletionHandler(
        spw_sender(this), [weakSelf](const std::optional<QString>& message) {
            // The view model has kept what came; a home that is gone has nothing to show.
            if (weakSelf)
                weakSelf->classLoaded(message);
        });
}

void SPWTeacherHomeViewController::classLoaded(const std::optional<QString>& message) {
    // Also cleared here. If the early reply arrives before the first appearance, loadClass then
    // finds false and sends a fresh request.
    m_earlyClassRequest = false;
    spw_hideProgress(this);
    if (message) {
        spw_showToastMessage(*message, this);
        // The class was deleted: the user refresh tells where the teacher stands now.
        if (*message == QStringLiteral("您所在的班级已被删除，请重新关联")) {
            SPWSession* session = SPWSession::sharedInstance();
            // The same session identifier as refreshUser sets before its user refresh.
            session->setSessionIdentifier(QStringLiteral("teacherVerify"));
            session->updateUserInfoFromServer();
        }
    }
    // A failed load keeps the header and grid of the last load that succeeded: a class that
    // came before today's leave failed would show leave it does not know of.
    if (!message && m_collectionView->isVisibleTo(view())) {
        setupClassHeader();
        layoutPage();
        m_collectionView->reloadData();
    }
    // Ends the pull-to-refresh whether the load succeeded or failed.
    endRefreshing();
}

void SPWTeacherHomeViewController::endRefreshing() {
    if (m_refreshControl && m_refreshControl->isRefreshing())
        m_refreshControl->endRefreshing();
}

void SPWTeacherHomeViewController::takeHeaderOff() {
    // Only unparents the header so it stops showing behind the notice; nothing here deletes it.
    if (m_header)
        m_header->setParent(nullptr);
}

void SPWTeacherHomeViewController::loadMessageList() {
    QPointer<SPWTeacherHomeViewController> weakSelf(this);
    // The button is fetched through a callback at the moment it is needed; the callback returns
    // null once the home is gone.
    spw_askForUnreadBroadcasts(this, [weakSelf]() -> SPWBroadcastButton* {
        return weakSelf ? weakSelf->m_broadcastButton.data() : nullptr;
    });
}

void SPWTeacherHomeViewController::openMessageList() {
    auto* list = Storyboard::make<SPWMessageViewController>();
    if (!list)
        return;
    // The message list gets the class's graduation flag from the view model.
    list->setPropClassIsGraduation(m_viewModel->IsGraduation());
    pushScreen(list);
}

bool SPWTeacherHomeViewController::refusedForGraduation() {
    // Returns true after showing the graduated-class alert, and every caller stops there.
    if (!m_viewModel->IsGraduation())
        return false;
    ShowGraduatedClassAlert();
    return true;
}

void SPWTeacherHomeViewController::prepareForSegue(const StoryboardSegue& segue,
                                                   const QVariant& sender) {
    const QString& identifier = segue.identifier();
    // The index path travels as the segue's sender from didSelectItem, and its row picks the child
    // id.
    if (identifier == QLatin1String("SPWChildDetailSegue")) {
        auto* detail = qobject_cast<SPWChildDetailViewController*>(segue.destination());
        if (detail && sender.canConvert<IndexPath>())
            detail->setChildId(m_viewModel->childIdAtIndex(sender.value<IndexPath>().row));
    } else if (identifier == QLatin1String("SPWLeaveListSegue")) {
        if (auto* list = qobject_cast<SPWLeaveListViewController*>(segue.destination())) {
            const auto user = SPWSession::sharedInstance()->loggedInUser();
            // The leave list gets the user's class id, or none when no one is logged in.
            list->setClassId(user ? user->classID() : std::nullopt);
        }
    } else if (identifier == QLatin1String("SPWTeacherCenterSegue")) {
        if (auto* center = qobject_cast<SPWTeacherCenterViewController*>(segue.destination()))
            center->setPropClassIsGraduation(m_viewModel->IsGraduation());
    }
}

// The grid of children.

int SPWTeacherHomeViewController::numberOfItems(CollectionView*, int) {
    // Zero items until a view model exists.
    return m_viewModel ? m_viewModel->countOfChildren() : 0;
}

CollectionViewCell* SPWTeacherHomeViewController::cellForItem(CollectionView* collectionView,
                                                              const IndexPath& indexPath) {
    const int row = indexPath.row;
    SPWChildAvatarView* cell =
        SPWClassGrid::childTile(collectionView, CellIdentifier, *m_viewModel, row);
    if (!cell)
        return nullptr;
    // The dot is hidden once the parents have sent a growth record and shown otherwise.
    cell->redDotView()->setHidden(m_viewModel->parentsSentGrowthRecord(row));
    // Awaiting audit takes precedence over leave, so a child who is both shows only the audit
    // flag.
    if (m_viewModel->isAuditingForChildrenIndex(row)) {
        cell->flag()->setImage(ImageLibrary::image(QStringLiteral("banjizhuye-daishenhe")));
        cell->flag()->show();
    } else if (m_viewModel->isLeaveForChildrenIndex(row)) {
        cell->flag()->setImage(ImageLibrary::image(QStringLiteral("laoshibanji-queqin")));
        cell->flag()->show();
    } else {
        cell->flag()->hide();
    }
    // The flag's frame is fitted to whichever image the flag now holds.
    cell->fitFlagToImage();
    return cell;
}

void SPWTeacherHomeViewController::didSelectItem(CollectionView* collectionView,
                                                 const IndexPath& indexPath) {
    // Deselecting comes before the graduation check, so a refused tap leaves no selection behind.
    collectionView->deselectItem(indexPath);
    if (refusedForGraduation())
        return;
    // The tapped tile's dot is hidden at once, before the detail opens.
    if (auto* cell = qobject_cast<SPWChildAvatarView*>(collectionView->cellForItem(indexPath)))
        cell->redDotView()->hide();
    performSegue(QStringLiteral("SPWChildDetailSegue"), QVariant::fromValue(indexPath));
}

// The notice instead of the grid.

void SPWTeacherHomeViewController::showNotice(Notice notice) {
    spw_hideProgress(this);
    QWidget* page = view();
    ViewGeometry::setBackgroundColor(page, SPWPageGrey);
    takeHeaderOff();
    m_collectionView->hide();
    // The notice container is created once and reused; its contents are cleared and rebuilt on
    // each call, so switching between the two notices never stacks them.
    if (!m_emptyView) {
        m_emptyView = new QWidget(page);
        m_emptyView->setObjectName(QStringLiteral("emptyView"));
        ViewGeometry::setFrame(m_emptyView, QRectF(page->rect()));
        ViewGeometry::setBackgroundColor(m_emptyView, SPWPageGrey);
    }
    ViewGeometry::removeAllSubviews(m_emptyView);
    // The width is reset to the page's each time, because the build methods lay out against the
    // container's width and then set its height.
    ViewGeometry::setWidth(m_emptyView, page->width());
    if (notice == Notice::NoClass)
        buildNoClassNotice(m_emptyView);
    else
        buildAwaitingNotice(m_emptyView);
    // Centred only after building, because the build sets the container's height.
    ViewGeometry::setCenterY(m_emptyView, page->height() / 2.0);
    m_emptyView->show();
    // Raised above the hidden grid and anything else on the page.
    m_emptyView->raise();
    endRefreshing();
}

void SPWTeacherHomeViewController::buildNoClassNotice(QWidget* container) {
    const qreal width = container->width();
    ImageView* picture =
        makeImage(ImageLibrary::image(QStringLiteral("weiguanlianyoueryuan")), container);
    ViewGeometry::setCenterX(picture, width / 2);

    // Each line sits 10 below the one before, so y ends 10 below the last line.
    qreal y = ViewGeometry::bottom(picture) + 10;
    for (const QString& line :
         {QStringLiteral("您还没有关联幼儿园"), QStringLiteral("请到个人中心-班级信息中设置")}) {
        Label* label = spw_makeLabel(line, spw_systemFont(14), SPWGreyText, container);
        label->setAlignment(Qt::AlignCenter);
        ViewGeometry::setFrame(label, QRectF(QPointF(0, y), QSizeF(label->sizeHint())));
        ViewGeometry::setCenterX(label, width / 2);
        y = ViewGeometry::bottom(label) + 10;
    }

    auto* goNow = new Button(container);
    goNow->setObjectName(QStringLiteral("goNowButton"));
    goNow->setTitle(QStringLiteral("现在就去"));
    goNow->setTitleColor(SPWMainColor);
    goNow->setTitleFont(spw_systemFont(14));
    // y − 10 removes that trailing gap, placing the button 30 below the last line.
    ViewGeometry::setFrame(goNow, QRectF((width - 100) / 2, y - 10 + 30, 100, 30));
    ViewGeometry::setBorder(goNow, 0.5, SPWMainColor);
    ViewGeometry::setCornerRadius(goNow, 2);
    goNow->addTouchUpInside(
        [this] { pushScreen(Storyboard::make<SPWTeacherInputInviteCodeViewController>()); });

    auto* strip = new QWidget(container);
    ViewGeometry::setFrame(strip, QRectF((width - 260) / 2, 0, 260, 22));
    // The strip's centre is 51 below the button. A button ending at 200 centres the 22-high strip
    // at 251, spanning 240–262.
    ViewGeometry::setCenterY(strip, ViewGeometry::bottom(goNow) + 51);
    Label* question = spw_makeLabel(QStringLiteral("如果您的真实身份不是老师，请点击"),
                                    spw_systemFont(12), Qt::red, strip);
    ViewGeometry::setFrame(question, QRectF(0, 0, 192, 22));
    auto* change = new Button(strip);
    change->setObjectName(QStringLiteral("changeIdentityButton"));
    // The change button fills the strip's right 62 points, which leaves 192 for the question and 6
    // points between them.
    ViewGeometry::setFrame(change, QRectF(260 - 62, 0, 62, 22));
    change->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("ChangeId_Nor")));
    change->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("ChangeId_Sel")),
                               Button::State::Highlighted);
    change->addTouchUpInside([this] {
        auto* identity = Storyboard::make<SPWSelectIdentityViewController>();
        if (!identity)
            return;
        identity->setPropChangeIdentify(true);
        pushScreen(identity);
    });
    // The height ends at the strip's bottom so that showNotice can centre the container.
    ViewGeometry::setHeight(container, ViewGeometry::bottom(strip));
}

void SPWTeacherHomeViewController::buildAwaitingNotice(QWidget* container) {
    const qreal width = container->width();
    ImageView* picture = makeImage(ImageLibrary::image(QStringLiteral("shenhedengdai")), container);
    ViewGeometry::setCenterX(picture, width / 2);

    Label* waiting = spw_makeLabel(QStringLiteral("园长正在审核您的信息，请耐心等待"),
                                   spw_systemFont(14), SPWGreyText, container);
    waiting->setAlignment(Qt::AlignCenter);
    ViewGeometry::setFrame(waiting, QRectF(QPointF(0, ViewGeometry::bottom(picture) + 20),
                                           QSizeF(waiting->sizeHint())));
    ViewGeometry::setCenterX(waiting, width / 2);

    auto* refreshButton = new Button(container);
    refreshButton->setObjectName(QStringLiteral("refreshButton"));
    refreshButton->setTitle(QStringLiteral("点击刷新"));
    refreshButton->setTitleColor(SPWMainColor);
    refreshButton->setTitleFont(spw_systemFont(14));
    ViewGeometry::setFrame(refreshButton, QRectF((width - 80) / 2, 0, 80, 30));
    // The button's centre sits 30 below the text, so with a 30-high button the visible gap is 15.
    ViewGeometry::setCenterY(refreshButton, ViewGeometry::bottom(waiting) + 30);
    ViewGeometry::setBorder(refreshButton, 1, SPWMainColor);
    refreshButton->addTouchUpInside([this] { refreshUser(); });
    // The height ends at the button's bottom so that showNotice can centre the container.
    ViewGeometry::setHeight(container, ViewGeometry::bottom(refreshButton));
}

void SPWTeacherHomeViewController::refreshUser() {
    spw_showProgress(this);
    SPWSession* session = SPWSession::sharedInstance();
    session->setSessionIdentifier(QStringLiteral("teacherVerify"));
    // A success posts "updateTeacherAndParendInfo", whose refresh takes the indicator down;
    // a failure posts nothing, so the indicator goes here.
    QPointer<SPWTeacherHomeViewController> weakSelf(this);
    session->updateUserInfoFromServer([weakSelf](const Error& error) {
        if (!weakSelf)
            return;
        spw_hideProgress(weakSelf);
        const QString message = error.localizedDescription();
        // An error without a description falls back to the view model's message.
        spw_showToastMessage(
            message.isEmpty() ? SPWTeacherHomeViewModel::fallbackMessage() : message, weakSelf);
    });
}

// The header above the grid.

void SPWTeacherHomeViewController::setupClassHeader() {
    // The previous header is discarded before a new one is built from the latest load.
    SPWClassGrid::discardHeader(m_header);
    QPointer<SPWTeacherHomeViewController> weakSelf(this);
    // A tap reaches the home only while it lives.
    const auto call = [weakSelf](void (SPWTeacherHomeViewController::*action)()) {
        return [weakSelf, action] {
            if (weakSelf)
                (weakSelf->*action)();
        };
    };
    // The order must match the Actions fields: teacher, birthdays, leave list, the two posting
    // actions, then invitation.
    SPWTeacherClassHeader::Actions actions{
        [weakSelf](int index) {
            if (weakSelf)
                weakSelf->showTeacherView(index);
        },
        call(&SPWTeacherHomeViewController::showBirthdayView),
        call(&SPWTeacherHomeViewController::showLeaveListView),
        call(&SPWTeacherHomeViewController::showPostLiveRecordView),
        call(&SPWTeacherHomeViewController::showPostGrowRecordView),
        call(&SPWTeacherHomeViewController::showInvitationView)};
    // The grid's height is passed as the least height for an empty class, so its invitation fills
    // the visible grid.
    auto* header = new SPWTeacherClassHeader(*m_viewModel, view()->width(),
                                             m_collectionView->height(), std::move(actions));
    // The mark is kept here so that showLeaveListView can hide it without going through the
    // header.
    m_pRedDotView = header->redDotView();
    m_header = header;
}

// What the header's controls open.

void SPWTeacherHomeViewController::showTeacherView(int index) {
    auto* info = Storyboard::make<SPWTeacherInfoViewController>();
    if (!info)
        return;
    info->setTeacherId(m_viewModel->teacherIDForTeacherIndex(index));
    pushScreen(info);
}

void SPWTeacherHomeViewController::showBirthdayView() {
    if (refusedForGraduation())
        return;
    performSegue(QStringLiteral("SPWBirthdaySegue"));
}

void SPWTeacherHomeViewController::showLeaveListView() {
    if (refusedForGraduation())
        return;
    if (m_pRedDotView)
        m_pRedDotView->hide();
    // Storing today's count together with hiding the mark means a header rebuilt with the same
    // count keeps the mark hidden, since the stored count is no longer below it.
    UserDefaults::standard().setValue(SPWTeacherClassHeader::LeaveCountKey,
                                      m_viewModel->leaveCount());
    performSegue(QStringLiteral("SPWLeaveListSegue"));
}

void SPWTeacherHomeViewController::showPostLiveRecordView() {
    if (refusedForGraduation())
        return;
    // Posting needs at least one child; an empty class gets a toast instead of the screen.
    if (m_viewModel->countOfChildren() == 0) {
        spw_showToastMessage(QStringLiteral("班级还没有学生，不能发布生活记录"), this);
        return;
    }
    performSegue(QStringLiteral("SPWTeacherLiveRecordSegue"));
}

void SPWTeacherHomeViewController::showPostGrowRecordView() {
    if (refusedForGraduation())
        return;
    // Posting needs at least one child; an empty class gets a toast instead of the screen.
    if (m_viewModel->countOfChildren() == 0) {
        spw_showToastMessage(QStringLiteral("班级还没有学生，不能发布交流记录"), this);
        return;
    }
    pushScreen(Storyboard::make<SPWAddGrowRecordViewController>());
}

void SPWTeacherHomeViewController::showInvitationView() {
    // Unlike the other header actions, this one has no graduation check.
    pushScreen(Storyboard::make<SPWInviteCodeViewController>());
}

QWidget* SPWTeacherHomeViewController::emptyView() const {
    return m_emptyView;
}

QWidget* SPWTeacherHomeViewController::redDotView() const {
    return m_pRedDotView;
}

SPWBroadcastButton* SPWTeacherHomeViewController::broadcastButton() const {
    return m_broadcastButton;
}

BarButtonItem* SPWTeacherHomeViewController::centerItem() const {
    return m_centerItem;
}
