/*
 * Runs the director's home: a table of class cards under a fixed top bar, filled from a shared
 * SPWDirectorViewModel. Each appearance re-registers for broadcast notifications and calls
 * refresh. refresh shows the empty state when the user has no school, or else asks for the school.
 * schoolLoaded then rebuilds the header, installs it and reloads the rows, or shows a failure
 * block when nothing was on screen before. Scrolling feeds SPWDirectorScrollEffect, whose result
 * fades the bar, reveals the title and stretches the picture under the table. Most callbacks that
 * can fire later check a QPointer to the controller first.
 */
#include "school/SPWDirectorViewController.h"

#include "account/SPWCreateGardenViewController.h"
#include "account/SPWInviteCodeViewController.h"
#include "account/SPWLeaderCenterViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "common/SPWNotifications.h"
#include "common/SPWPalette.h"
#include "family/SPWMessageViewController.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWChangeSchoolImgHandler.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWDirectorLeaveListViewController.h"
#include "records/SPWEvaluateListViewController.h"
#include "school/SPWClassInfoViewController.h"
#include "school/SPWDirectorHeader.h"
#include "school/SPWDirectorViewModel.h"
#include "school/SPWEditClassViewController.h"
#include "school/SPWFigureLabel.h"
#include "school/SPWHomeClassTableCell.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWBroadcastDot.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWSelectPhoto.h"
#include "widgets/SPWSystemText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaObject>
#include <cmath>
#include <utility>

namespace {
constexpr QColor BannerGrey{204, 204, 204};
using SPWDirectorViews::makeTapArea;
using SPWDirectorViews::makeView;

const QColor OddRow(246, 253, 254);
constexpr qreal BarHeight = 64;

QLabel* makeIcon(const QString& name, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(ImageLibrary::pixmap(name));
    icon->setScaledContents(true);
    // The label takes the picture's own size and lets taps through to whatever lies beneath.
    ViewGeometry::setFrame(icon, QRectF(QPointF(0, 0), ImageLibrary::image(name).size()));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

qreal fittingWidth(const QString& text, const QFont& font) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}
} // namespace

SPWDirectorScrollEffect SPWDirectorScrollEffect::at(qreal offset, qreal width) {
    // With B for BannerHeight, the bar stays clear until the offset reaches B − 128. Its alpha
    // then climbs by 1 for every 64 points, reaching 1 at B − 64 and 2 at B, and past B it is 1.
    // Callers clamp it to 1, so the bar is opaque and the title shown from B − 64 on.
    constexpr qreal start = SPWDirectorViewController::BannerHeight - 2 * BarHeight;
    SPWDirectorScrollEffect effect;
    if (offset < start)
        effect.alpha = 0;
    else if (offset > SPWDirectorViewController::BannerHeight)
        effect.alpha = 1;
    else
        effect.alpha = (offset - start) / BarHeight;
    effect.titleShown = effect.alpha >= 1;
    // Only a pull past the top, offset 0 or less, gives a banner rect; otherwise it stays empty
    // and the home keeps the rect it had.
    if (offset <= 0) {
        // Scaled about its centre and moved up by half the pull: pinned to the top, growing.
        const qreal scale = (SPWDirectorViewController::BannerHeight - offset) /
                            SPWDirectorViewController::BannerHeight;
        // The rect starts at the offset and ends at B in content coordinates, so once placeBanner
        // subtracts the offset its top is at 0 on screen. A pull of B/4 gives scale 1.25: the
        // picture is 1.25 times the width, starts at −0.125 width and is 1.25 B tall.
        const qreal w = width * scale;
        effect.bannerRect =
            QRectF((width - w) / 2, offset, w, SPWDirectorViewController::BannerHeight - offset);
    }
    return effect;
}

SPWDirectorViewController::SPWDirectorViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("园长首页"));
    m_viewModel = std::make_shared<SPWDirectorViewModel>();
}

SPWDirectorViewController::~SPWDirectorViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // A header built for the empty state never went into the list.
    if (m_header && !m_header->parent())
        delete m_header;
}

TableView* SPWDirectorViewController::table() const {
    return m_table;
}

QWidget* SPWDirectorViewController::header() const {
    return m_header;
}

QWidget* SPWDirectorViewController::navigationBarBG() const {
    return m_navigationBarBG;
}

ImageView* SPWDirectorViewController::banner() const {
    return m_banner;
}

QWidget* SPWDirectorViewController::emptyView() const {
    return m_emptyView;
}

SPWBroadcastButton* SPWDirectorViewController::broadcastButton() const {
    return m_broadcastButton;
}

Label* SPWDirectorViewController::propTitle() const {
    return m_propTitle;
}

QWidget* SPWDirectorViewController::createView() {
    // The school request goes before the page is built, so the page builds while the reply
    // travels; the first appearance then waits for this request instead of sending another.
    if (hasSchool()) {
        sendSchoolRequest();
        m_earlySchoolRequest = true;
    }
    auto* view = new QWidget;
    setUpPage(view, Qt::white);
    m_pBgView = new QWidget(view);

    m_table = new TableView(m_pBgView);
    m_table->setObjectName(QStringLiteral("classTable"));
    ViewGeometry::setBackgroundColor(m_table, SPWPageGrey);
    m_table->setRowHeight(120);
    // Cells are created by identifier here and reused through dequeueReusableCell in cellForRow.
    m_table->registerCell(CellIdentifier, [] { return new SPWHomeClassTableCell(CellIdentifier); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // Every scroll of the table, pulls included, reaches scrollViewDidScroll, which drives the
    // bar, the title and the picture.
    connect(m_table, &ScrollView::didScroll, this, &SPWDirectorViewController::scrollViewDidScroll);

    // Created before the top bar, so the buttons made later as siblings draw above it; the 375
    // width is provisional until layoutPage stretches it to the page.
    m_navigationBarBG = makeView(QRectF(0, 0, 375, BarHeight), SPWMainColor, view);
    m_navigationBarBG->setObjectName(QStringLiteral("navigationBarBG"));
    // The bar is there from the start, whatever the school's load brings: its buttons lead to
    // the broadcasts and to the centre, where the director signs out.
    buildTopBar(view);
    // No header is installed yet, so the strip starts opaque.
    showBar();
    layoutPage();
    // The unread broadcast check runs once at build time and again on each broadcast notification.
    getMessagelist();
    if (m_earlySchoolRequest)
        prepareForSchool();
    return view;
}

void SPWDirectorViewController::prepareForSchool() {
    // While the school travels: the picture under the header with its placeholder, and the faces
    // of the header and the class cards.
    buildBanner();
    loadFaces();
}

SPWArtworkList SPWDirectorViewController::artwork() {
    // The top bar's buttons and the picture's placeholder, then the header as it lists itself,
    // then the class cards (figures 22 bold; marks).
    using namespace Qt::Literals::StringLiterals;
    SPWArtworkList list{{},
                        {{"banner"_L1},
                         {"back-common"_L1},
                         {"guangbo-conmon"_L1},
                         {"yuanzhangzhuye-guangbo"_L1},
                         {"yuanzhangzhuye-gerenzhongxin"_L1}}};
    list += SPWDirectorHeader::artwork();
    list += SPWArtworkList{
        {{22, true}},
        {{"yuanzhangzhuye-jiantou"_L1}, {"yuanzhangzhuye-girl"_L1}, {"yuanzhangzhuye-boy"_L1}}};
    return list;
}

void SPWDirectorViewController::loadFaces() {
    // Only the faces are loaded here; prepareArtwork prepares the pictures from the same list.
    artwork().loadFaces();
}

void SPWDirectorViewController::prepareArtwork() {
    artwork().preparePictures();
}

// Needs m_table, so it can only run after createView has made it.
void SPWDirectorViewController::buildBanner() {
    // The picture lies under the list, so that a pull can stretch it above the header; it shows
    // with the header.
    m_banner = new ImageView(m_table);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setContentMode(ImageView::ContentMode::AspectFill);
    ViewGeometry::setBackgroundColor(m_banner, BannerGrey);
    m_banner->setImage(ImageLibrary::image(QStringLiteral("banner")));
    // Hidden until placeBanner shows it under an installed header.
    m_banner->hide();
    m_banner->lower();
}

void SPWDirectorViewController::viewDidLayoutSubviews() {
    layoutPage();
}

void SPWDirectorViewController::layoutPage() {
    QWidget* page = m_pBgView ? m_pBgView->parentWidget() : nullptr;
    if (!page)
        return;
    // The table fills the page, and the top bar lies over its upper 64 points instead of pushing
    // it down.
    m_pBgView->setGeometry(page->rect());
    m_table->setGeometry(page->rect());
    ViewGeometry::setWidth(m_navigationBarBG, page->width());
    if (m_broadcastButton) {
        // The title keeps 48 clear on each side for the two buttons: at width 375 it spans 48 to
        // 327, and the personal button starts at 327.
        ViewGeometry::setWidth(m_propTitle, page->width() - 96);
        ViewGeometry::setLeft(m_personalButton, page->width() - 48);
    }
}

void SPWDirectorViewController::viewDidLoad() {
    AddHeader();
}

void SPWDirectorViewController::AddHeader() {
    // A pull asks for the same refresh as an appearance; doneWithView ends the spinner once the
    // reply is handled.
    m_refreshControl = new RefreshControl(m_table);
    connect(m_refreshControl, &RefreshControl::refreshRequested, this,
            &SPWDirectorViewController::refresh);
}

void SPWDirectorViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Removing first means repeated appearances never add a second observer. viewDidDisappear
    // removes it again, so broadcasts that arrive while another screen is shown don't reload this
    // page.
    center.removeObserver(this);
    QPointer<SPWDirectorViewController> weakSelf(this);
    center.addObserver(this, SPWBroadcastNotification, nullptr, [weakSelf](const Notification&) {
        if (weakSelf)
            weakSelf->notifRefresh();
    });
    // Every appearance reloads the school, including the return from any screen opened from here.
    refresh();
}

void SPWDirectorViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // The navigation bar, hidden while the home draws its own, comes back for the screen that
    // follows.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void SPWDirectorViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SPWDirectorViewController::notifRefresh() {
    // These count the reloads that broadcasts cause, kept apart from those caused by appearances
    // and pulls.
    ++m_broadcastReloads;
    getMessagelist();
    ++m_dataRefreshes;
    refresh();
}

void SPWDirectorViewController::getMessagelist() {
    QPointer<SPWDirectorViewController> weakSelf(this);
    spw_askForUnreadBroadcasts(this, {}, [weakSelf] {
        if (weakSelf)
            weakSelf->ShowNewRed();
    });
}

void SPWDirectorViewController::ShowNewRed() {
    if (m_broadcastButton)
        m_broadcastButton->showNewBroadcast();
}

bool SPWDirectorViewController::hasSchool() const {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    // A school ID of "0" means the user has no school; with no logged-in user the page goes ahead
    // as if a school exists.
    return !user || user->schoolID() != QStringLiteral("0");
}

void SPWDirectorViewController::refresh() {
    view();
    if (!hasSchool()) {
        showEmptyView();
        return;
    }
    if (m_emptyView)
        m_emptyView->hide();
    loadSchoolInfo();
}

void SPWDirectorViewController::loadSchoolInfo() {
    // std::exchange clears the flag and returns its old value, so the first load after an early
    // request only waits for that request, and any later load sends afresh. schoolLoaded hides
    // this progress either way.
    spw_showProgress(this);
    // The first load after the page was built is the request sent before it.
    if (!std::exchange(m_earlySchoolRequest, false))
        sendSchoolRequest();
}

void SPWDirectorViewController::sendSchoolRequest() {
    QPointer<SPWDirectorViewController> weakSelf(this);
    m_viewModel->loadSchoolInfoWithCompletionHandler(
        spw_sender(this), [weakSelf](const std::optional<QString>& message) {
            if (weakSelf)
                weakSelf->schoolLoaded(message);
        });
}

void SPWDirectorViewController::schoolLoaded(const std::optional<QString>& message) {
    // Clearing the flag here matters when the early reply lands before the first appearance.
    // Without it, that appearance would wait for a reply already handled and the progress would
    // stay up.
    m_earlySchoolRequest = false;
    spw_hideProgress(this);
    // A message means the load failed; no message means it succeeded.
    if (message) {
        spw_showToastMessage(*message, this);
        // A school that never loaded leaves nothing to keep: the page says so and offers to ask
        // again, beside the pull.
        if (!schoolShown())
            showLoadFailure(*message);
    } else {
        if (m_loadFailedView)
            m_loadFailedView->hide();
        // The header is rebuilt from the model on each success and then installed; schoolShown
        // turns true only once it is the table's header, which placeBanner needs before it shows
        // the picture.
        setupHeader();
        m_table->setTableHeaderView(m_header);
        m_table->reloadData();
        placeBanner();
    }
    // The bar's alpha is recomputed now that a header may or may not be installed.
    showBar();
    doneWithView();
}

bool SPWDirectorViewController::schoolShown() const {
    // The empty state builds a header it never installs, so this is false there even though
    // m_header is set.
    return m_header && m_table->tableHeaderView() == m_header;
}

// With the school shown, the strip follows the scroll effect, clamped because that alpha can reach
// 2.
void SPWDirectorViewController::showBar() {
    // Without the school's picture beneath, the white buttons need the strip behind them.
    ViewGeometry::setAlpha(
        m_navigationBarBG,
        schoolShown()
            ? std::min<qreal>(
                  1,
                  SPWDirectorScrollEffect::at(m_table->contentOffset().y(), view()->width()).alpha)
            : 1.0);
}

void SPWDirectorViewController::showLoadFailure(const QString& message) {
    // The block is built once and reused: later failures only change its text and frames, and the
    // button is found again by its object name.
    if (!m_loadFailedView) {
        m_loadFailedView = new QWidget(m_pBgView);
        m_loadFailedView->setObjectName(QStringLiteral("loadFailedView"));
        m_loadFailedMessage =
            spw_makeLabel(QString(), spw_systemFont(14), SPWGreyText, m_loadFailedView);
        m_loadFailedMessage->setObjectName(QStringLiteral("loadFailedMessage"));
        m_loadFailedMessage->setAlignment(Qt::AlignCenter);
        m_loadFailedMessage->setWordWrap(true);
        QPointer<SPWDirectorViewController> weakSelf(this);
        Button* reload = makeTapArea(QRectF(), m_loadFailedView, [weakSelf] {
            if (weakSelf)
                weakSelf->refresh();
        });
        reload->setObjectName(QStringLiteral("reloadButton"));
        reload->setTitle(QStringLiteral("点击刷新"));
        reload->setTitleColor(SPWMainColor);
        reload->setTitleFont(spw_systemFont(14));
        ViewGeometry::setBorder(reload, 1, SPWMainColor);
    }
    m_loadFailedMessage->setText(message);
    // The message over the button, in the middle of the page below the bar.
    const qreal w = view()->width();
    const qreal textHeight =
        std::ceil(Label::textHeight(message, m_loadFailedMessage->font(), w - 40, 0));
    ViewGeometry::setFrame(m_loadFailedMessage, QRectF(20, 0, w - 40, textHeight));
    auto* reload = m_loadFailedView->findChild<Button*>(QStringLiteral("reloadButton"));
    ViewGeometry::setFrame(reload, QRectF((w - 80) / 2, textHeight + 20, 80, 30));
    const qreal blockHeight = ViewGeometry::bottom(reload);
    // Centred in the space below the bar: at page height 667 with one 17-point line the block is
    // 67 tall and starts at 64 + (603 − 67) / 2 = 332.
    ViewGeometry::setFrame(
        m_loadFailedView,
        QRectF(0, BarHeight + (view()->height() - BarHeight - blockHeight) / 2, w, blockHeight));
    m_loadFailedView->show();
    // Raised so it shows above the table.
    m_loadFailedView->raise();
}

void SPWDirectorViewController::doneWithView() {
    // Ends the pull spinner only if one is running, so loads started by an appearance pass through
    // untouched.
    if (m_refreshControl && m_refreshControl->isRefreshing())
        m_refreshControl->endRefreshing();
}

void SPWDirectorViewController::showEmptyView() {
    if (m_loadFailedView)
        m_loadFailedView->hide();
    // The header built here is never installed in the table, so schoolShown stays false and the
    // strip stays opaque.
    setupHeader();
    if (!m_emptyView)
        buildEmptyView();
    m_emptyView->show();
    m_emptyView->raise();
    // The picture belongs to the school's view and is hidden along with it.
    if (m_banner)
        m_banner->hide();
    showBar();
    doneWithView();
}

void SPWDirectorViewController::buildEmptyView() {
    const QRectF bounds = view()->rect();
    m_emptyView = new QWidget(m_pBgView);
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    ViewGeometry::setFrame(m_emptyView, bounds);
    const qreal w = bounds.width();

    QLabel* picture = makeIcon(QStringLiteral("yuanzhang-chuangjianyoueryuan"), m_emptyView);
    ViewGeometry::setCenterX(picture, w / 2);
    Label* message = spw_makeLabel(QStringLiteral("尊敬的园长，您还没有创建的幼儿园"),
                                   spw_systemFont(14), SPWGreyText, m_emptyView);
    message->setAlignment(Qt::AlignCenter);
    // The label is as wide as its text plus 2 and centred on the page.
    const qreal messageWidth = fittingWidth(message->text(), message->font()) + 2;
    ViewGeometry::setFrame(message, QRectF((w - messageWidth) / 2,
                                           ViewGeometry::bottom(picture) + 10, messageWidth, 17));
    QPointer<SPWDirectorViewController> weakSelf(this);
    Button* create = makeTapArea(QRectF(10, ViewGeometry::bottom(message) + 30, w - 20, 40),
                                 m_emptyView, [weakSelf] {
                                     if (weakSelf)
                                         weakSelf->createSchoolAction();
                                 });
    create->setObjectName(QStringLiteral("createSchoolButton"));
    create->setTitle(QStringLiteral("创建幼儿园"));
    create->setTitleColor(SPWMainColor);
    create->setTitleFont(spw_systemFont(14));
    ViewGeometry::setBackgroundColor(create, Qt::white);
    ViewGeometry::setBorder(create, 0.5, SPWMainColor);
    ViewGeometry::setCornerRadius(create, 2);

    // The identity line is 294 wide and centred, with its middle 51 below the create button; the
    // prompt fills its left 229 points and the 62-wide identity button its right end.
    QWidget* line = makeView(QRectF(0, 0, 294, 22), QColor(), m_emptyView);
    ViewGeometry::setCenterX(line, w / 2);
    ViewGeometry::setCenterY(line, ViewGeometry::bottom(create) + 51);
    Label* prompt = spw_makeLabel(QStringLiteral("如果您的真实身份不是幼儿园园长，请点击"),
                                  spw_systemFont(12), Qt::red, line);
    ViewGeometry::setFrame(prompt, QRectF(0, 0, 229, 22));
    Button* identity = makeTapArea(QRectF(294 - 62, 0, 62, 22), line, [weakSelf] {
        if (weakSelf)
            weakSelf->ChangeIdentify();
    });
    identity->setObjectName(QStringLiteral("changeIdentityButton"));
    identity->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("ChangeId_Nor")));
    identity->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("ChangeId_Sel")),
                                 Button::State::Highlighted);

    // The block sits in the vertical middle of the screen.
    const qreal blockHeight = ViewGeometry::bottom(line);
    // The pieces were laid out from y 0, so moving the whole block down by half the spare height
    // centres it vertically.
    ViewGeometry::setFrame(m_emptyView, QRectF(bounds.x(), (bounds.height() - blockHeight) / 2,
                                               bounds.width(), blockHeight));
}

void SPWDirectorViewController::buildTopBar(QWidget* page) {
    // The buttons are placed using the page's width at build time; layoutPage corrects the title
    // and the personal button when the page resizes.
    const qreal w = page->width();
    QPointer<SPWDirectorViewController> weakSelf(this);
    m_broadcastButton = new SPWBroadcastButton(page);
    m_broadcastButton->setObjectName(QStringLiteral("broadcastButton"));
    m_broadcastButton->setIsDirector(true);
    m_broadcastButton->setImage(ImageLibrary::pixmap(QStringLiteral("yuanzhangzhuye-guangbo")));
    ViewGeometry::setFrame(m_broadcastButton, QRectF(0, 18, 48, 48));
    m_broadcastButton->setButtonTouched([weakSelf](SPWBroadcastButton*) {
        if (weakSelf)
            weakSelf->showBroadcastView();
    });
    // The title starts empty; scrolling shows the school's name once the bar is opaque.
    m_propTitle = spw_makeLabel(QString(), spw_systemFont(17, true), Qt::white, page);
    m_propTitle->setObjectName(QStringLiteral("propTitle"));
    m_propTitle->setAlignment(Qt::AlignCenter);
    ViewGeometry::setFrame(m_propTitle, QRectF(48, 18, w - 96, 48));
    m_personalButton = makeTapArea(QRectF(w - 48, 18, 48, 48), page, [weakSelf] {
        if (weakSelf)
            weakSelf->showPersonalView();
    });
    m_personalButton->setObjectName(QStringLiteral("personalButton"));
    m_personalButton->setImage(
        ImageLibrary::pixmap(QStringLiteral("yuanzhangzhuye-gerenzhongxin")));
    m_broadcastButton->show();
    m_propTitle->show();
    m_personalButton->show();
}

void SPWDirectorViewController::setupHeader() {
    view();
    // The old header is hidden at once and deleted later from the event loop.
    if (m_header) {
        m_header->hide();
        m_header->deleteLater();
    }
    const qreal w = view()->width();
    if (!m_banner)
        buildBanner();
    // The first header gives the picture its address and place.
    if (!std::exchange(m_bannerSetUp, true)) {
        // Placed first, so that it asks for its picture at its own size now, and the picture
        // travels while the header and the classes are built, instead of after them.
        m_bannerRect = QRectF(0, 0, w, BannerHeight);
        placeBanner();
        // This block runs only for the first header. The bundled picture stays as the placeholder
        // while the school's own picture loads, and remains when there is no address.
        if (const auto address = m_viewModel->schoolImg(); address && !address->isEmpty()) {
            const Image placeholder = m_banner->image();
            m_banner->setImageUrl(QUrl(*address), placeholder);
        }
    }
    // call turns a member function into a tap action that does nothing once the home is gone.
    QPointer<SPWDirectorViewController> weakSelf(this);
    // A tap reaches the home only while it lives.
    const auto call = [weakSelf](void (SPWDirectorViewController::*action)()) {
        return [weakSelf, action] {
            if (weakSelf)
                (weakSelf->*action)();
        };
    };
    // The braced callbacks fill Actions in its field order: banner, leave panel, rating panel,
    // sort, invitation.
    m_header = new SPWDirectorHeader(*m_viewModel, w,
                                     {call(&SPWDirectorViewController::bannerAction),
                                      call(&SPWDirectorViewController::GoTodayLeaveDetailPage),
                                      call(&SPWDirectorViewController::GoRateCommendDetailPage),
                                      [weakSelf](int index, quint64 direction) {
                                          if (weakSelf)
                                              weakSelf->changeSort(index, direction);
                                      },
                                      call(&SPWDirectorViewController::showInvitationView)});
}

void SPWDirectorViewController::changeSort(int optionIndex, quint64 direction) {
    // The option index and direction become the view model's order code, and the rows reload so
    // the cards follow the new order.
    m_viewModel->sortClasses(SPWDirectorViewModel::classOrderCode(optionIndex, direction));
    m_table->reloadData();
}

void SPWDirectorViewController::scrollViewDidScroll() {
    const qreal offset = m_table->contentOffset().y();
    const SPWDirectorScrollEffect effect = SPWDirectorScrollEffect::at(offset, view()->width());
    showBar();
    // The school's name fills the title only while the bar is at full alpha; otherwise the title
    // is empty.
    if (m_propTitle)
        m_propTitle->setText(effect.titleShown ? m_viewModel->schoolName().value_or(QString())
                                               : QString());
    // The picture's rect changes only while the table is pulled past the top; otherwise the last
    // rect is kept and moves with the content.
    if (effect.bannerRect)
        m_bannerRect = *effect.bannerRect;
    placeBanner();
}

void SPWDirectorViewController::placeBanner() {
    if (!m_banner)
        return;
    m_banner->setVisible(schoolShown());
    // m_bannerRect is in content coordinates, and subtracting the offset keeps the picture under
    // the header as it scrolls: with rect y 0 and offset 100, the picture sits at −100.
    ViewGeometry::setFrame(m_banner, m_bannerRect.translated(0, -m_table->contentOffset().y()));
    // Lowered again on each call so it stays beneath the table's other children.
    m_banner->lower();
}

int SPWDirectorViewController::numberOfRows(TableView*, int) {
    return m_viewModel ? m_viewModel->countOfClass() : 0;
}

TableViewCell* SPWDirectorViewController::cellForRow(TableView* tableView,
                                                     const IndexPath& indexPath) {
    auto* cell =
        static_cast<SPWHomeClassTableCell*>(tableView->dequeueReusableCell(CellIdentifier));
    const int r = indexPath.row;
    const SPWDirectorViewModel& model = *m_viewModel;
    // A value the model lacks shows as empty text or an empty figure.
    cell->setClassName(model.nameForClassIndex(r).value_or(QString()));
    cell->rating()->setText(model.ratingForClassIndex(r).value_or(QString()));
    cell->attendanceRate()->setFigure(
        model.attendanceRateForClassIndex(r).value_or(SPWFigureText{}));
    cell->liveRecordCount()->setFigure(
        model.liveRecordCountForClassIndex(r).value_or(SPWFigureText{}));
    cell->growRecordCount()->setFigure(
        model.growRecordCountForClassIndex(r).value_or(SPWFigureText{}));
    cell->childCount()->setText(model.childCountForClassIndex(r).value_or(QString()));
    cell->girlCount()->setText(model.girlCountForClassIndex(r).value_or(QString()));
    cell->boyCount()->setText(model.boyCountForClassIndex(r).value_or(QString()));
    cell->auditView()->setVisible(model.hasAuditingTeacherForClassIndex(r));
    // Rows alternate white and tint, with row 0 white.
    ViewGeometry::setBackgroundColor(cell->containerView(), r % 2 ? OddRow : QColor(Qt::white));
    return cell;
}

void SPWDirectorViewController::openScreen(ViewController* screen) {
    if (!screen)
        return;
    // Screens that need more than a push are set up by type: the two identity screens are told
    // they change identity, and the centre shares this home's view model.
    if (auto* create = qobject_cast<SPWCreateGardenViewController*>(screen))
        create->setPropChangeIdentify(true);
    if (auto* identity = qobject_cast<SPWSelectIdentityViewController*>(screen))
        identity->setPropChangeIdentify(true);
    if (auto* centre = qobject_cast<SPWLeaderCenterViewController*>(screen))
        centre->setViewModel(m_viewModel);
    pushScreen(screen);
}

void SPWDirectorViewController::showBroadcastView() {
    openScreen(Storyboard::make<SPWMessageViewController>());
}

void SPWDirectorViewController::showPersonalView() {
    openScreen(Storyboard::make<SPWLeaderCenterViewController>());
}

void SPWDirectorViewController::GoTodayLeaveDetailPage() {
    // These two lists need no setup and are pushed without openScreen.
    pushScreen(new SPWDirectorLeaveListViewController);
}

void SPWDirectorViewController::GoRateCommendDetailPage() {
    pushScreen(new SPWEvaluateListViewController);
}

void SPWDirectorViewController::didSelectRow(TableView*, const IndexPath& indexPath) {
    auto* page = new SPWClassInfoViewController;
    // The same row index that drew the card picks its class ID.
    page->setClassID(m_viewModel->classIDForClassIndex(indexPath.row));
    pushScreen(page);
}

void SPWDirectorViewController::showInvitationView() {
    // The count that titled the invitation button also chooses its screen: the invite code with
    // classes, class editing without them.
    if (m_viewModel->countOfClass() > 0)
        openScreen(Storyboard::make<SPWInviteCodeViewController>());
    else
        openScreen(Storyboard::make<SPWEditClassViewController>());
}

void SPWDirectorViewController::createSchoolAction() {
    openScreen(Storyboard::make<SPWCreateGardenViewController>());
}

void SPWDirectorViewController::ChangeIdentify() {
    openScreen(Storyboard::make<SPWSelectIdentityViewController>());
}

void SPWDirectorViewController::bannerAction() {
    // The photo selector is made once and reused for later taps.
    if (!m_selectPhoto) {
        m_selectPhoto = new SPWSelectPhoto(this);
        m_selectPhoto->setIsBanner(true);
        QPointer<SPWDirectorViewController> weakSelf(this);
        m_selectPhoto->setCallback([weakSelf](const QString& url, const Image& image) {
            if (weakSelf)
                weakSelf->changeSchoolImg(url, image);
        });
    }
    m_selectPhoto->showPhotoSelection(this);
}

void SPWDirectorViewController::changeSchoolImg(const QString& address, const Image& image) {
    auto handler = std::make_shared<SPWChangeSchoolImgHandler>();
    // The request carries only the address; on success the banner shows the picture already in
    // hand, with nothing fetched again.
    handler->setUpChangeSchoolImg(address);
    // A failure is a toast; the banner keeps the picture it had.
    spw_send(this, handler, {.success = [this, image](const QVariant&) {
                 if (m_banner)
                     m_banner->setImage(image);
             }});
}
