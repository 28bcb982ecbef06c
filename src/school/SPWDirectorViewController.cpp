#include "school/SPWDirectorViewController.h"

#include "account/SPWCreateGardenViewController.h"
#include "account/SPWLeaderCenterViewController.h"
#include "account/SPWSelectIdentityViewController.h"
#include "common/SPWNotifications.h"
#include "common/SPWPalette.h"
#include "models/SPWSchoolInfo.h"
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
#include "school/SPWClassSortView.h"
#include "school/SPWDirectorViewModel.h"
#include "school/SPWFigureLabel.h"
#include "school/SPWHomeClassTableCell.h"
#include "widgets/SPWBroadcastButton.h"
#include "widgets/SPWBroadcastDot.h"
#include "widgets/SPWProgressHUD.h"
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
const QColor OddRow(246, 253, 254);
constexpr qreal BarHeight = 64;
constexpr qreal PanelHeight = 60;

QWidget* makeView(const QRectF& frame, const QColor& color, QWidget* parent) {
    auto* view = new QWidget(parent);
    ViewGeometry::setFrame(view, frame);
    if (color.isValid())
        ViewGeometry::setBackgroundColor(view, color);
    return view;
}

QWidget* makeDot(qreal centreX, qreal centreY, QWidget* parent) {
    QWidget* dot = makeView(QRectF(centreX - 2.5, centreY - 2.5, 5, 5), Qt::white, parent);
    ViewGeometry::setCornerRadius(dot, 2.5);
    return dot;
}

// A clear button over a frame, for an area that answers a tap.
Button* makeTapArea(const QRectF& frame, QWidget* parent, Button::Action action) {
    auto* area = new Button(parent);
    ViewGeometry::setFrame(area, frame);
    area->addTouchUpInside(std::move(action));
    return area;
}

QLabel* makeIcon(const QString& name, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(ImageLibrary::pixmap(name));
    icon->setScaledContents(true);
    ViewGeometry::setFrame(icon, QRectF(QPointF(0, 0), ImageLibrary::image(name).size()));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

qreal fittingWidth(const QString& text, const QFont& font) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}
} // namespace

SPWDirectorScrollEffect SPWDirectorScrollEffect::at(qreal offset, qreal width) {
    constexpr qreal start = SPWDirectorViewController::BannerHeight - 2 * BarHeight;
    SPWDirectorScrollEffect effect;
    if (offset < start)
        effect.alpha = 0;
    else if (offset > SPWDirectorViewController::BannerHeight)
        effect.alpha = 1;
    else
        effect.alpha = (offset - start) / BarHeight;
    effect.titleShown = effect.alpha >= 1;
    if (offset <= 0) {
        // Scaled about its centre and moved up by half the pull: pinned to the top, growing.
        const qreal scale = (SPWDirectorViewController::BannerHeight - offset) /
                            SPWDirectorViewController::BannerHeight;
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
    m_table->registerCell(CellIdentifier, [] { return new SPWHomeClassTableCell(CellIdentifier); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    connect(m_table, &ScrollView::didScroll, this, &SPWDirectorViewController::scrollViewDidScroll);

    m_navigationBarBG = makeView(QRectF(0, 0, 375, BarHeight), SPWMainColor, view);
    m_navigationBarBG->setObjectName(QStringLiteral("navigationBarBG"));
    // The bar is there from the start, whatever the school's load brings: its buttons lead to
    // the broadcasts and to the centre, where the director signs out.
    buildTopBar(view);
    showBar();
    layoutPage();
    getMessagelist();
    if (m_earlySchoolRequest)
        prepareForSchool();
    return view;
}

void SPWDirectorViewController::prepareForSchool() {
    // While the school travels: the picture under the header with its placeholder, and the faces
    // of the header (name 16, captions 15, figures 12, sort options 14) and the class cards
    // (figures 22 bold).
    buildBanner();
    loadFaces();
}

void SPWDirectorViewController::loadFaces() {
    spw_loadFonts({spw_systemFont(12), spw_systemFont(14), spw_systemFont(15), spw_systemFont(16),
                   spw_systemFont(22, true)});
}

void SPWDirectorViewController::prepareArtwork() {
    // The bar's buttons, the picture's placeholder, the header's captions and sort marks, and
    // the class cards' marks.
    using namespace Qt::Literals::StringLiterals;
    ImageLibrary::prepare(
        {"banner"_L1, "back-common"_L1, "guangbo-conmon"_L1, "yuanzhangzhuye-guangbo"_L1,
         "yuanzhangzhuye-gerenzhongxin"_L1, "yuanzhangzhuye-jianbian"_L1, "yuanzhuye-arrow"_L1,
         "yuanzhangzhuye-jiantou"_L1, "yuanzhangzhuye-girl"_L1, "yuanzhangzhuye-boy"_L1});
    ImageLibrary::prepare(QStringLiteral("yuanzhangzhuye-weixuan-jiangxu"), QSizeF(9, 5));
    ImageLibrary::prepare(QStringLiteral("yuanzhangzhuye-xuanzhong-jiangxu"), QSizeF(9, 5));
}

void SPWDirectorViewController::buildBanner() {
    // The picture lies under the list, so that a pull can stretch it above the header; it shows
    // with the header.
    m_banner = new ImageView(m_table);
    m_banner->setObjectName(QStringLiteral("banner"));
    m_banner->setContentMode(ImageView::ContentMode::AspectFill);
    ViewGeometry::setBackgroundColor(m_banner, QColor(204, 204, 204));
    m_banner->setImage(ImageLibrary::image(QStringLiteral("banner")));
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
    m_pBgView->setGeometry(page->rect());
    m_table->setGeometry(page->rect());
    ViewGeometry::setWidth(m_navigationBarBG, page->width());
    if (m_broadcastButton) {
        ViewGeometry::setWidth(m_propTitle, page->width() - 96);
        ViewGeometry::setLeft(m_personalButton, page->width() - 48);
    }
}

void SPWDirectorViewController::viewDidLoad() {
    AddHeader();
}

void SPWDirectorViewController::AddHeader() {
    m_refreshControl = new RefreshControl(m_table);
    connect(m_refreshControl, &RefreshControl::refreshRequested, this,
            &SPWDirectorViewController::refresh);
}

void SPWDirectorViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    QPointer<SPWDirectorViewController> weakSelf(this);
    center.addObserver(this, SPWBroadcastNotification, nullptr, [weakSelf](const Notification&) {
        if (weakSelf)
            weakSelf->notifRefresh();
    });
    refresh();
}

void SPWDirectorViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void SPWDirectorViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    NotificationCenter::defaultCenter().removeObserver(this);
}

void SPWDirectorViewController::notifRefresh() {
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
    spw_showProgress(this);
    // The first load after the page was built is the request sent before it.
    if (!std::exchange(m_earlySchoolRequest, false))
        sendSchoolRequest();
}

void SPWDirectorViewController::sendSchoolRequest() {
    QPointer<SPWDirectorViewController> weakSelf(this);
    m_viewModel->loadSchoolInfoWithCompletionHandler(
        [weakSelf](const std::optional<QString>& message) {
            if (weakSelf)
                weakSelf->schoolLoaded(message);
        });
}

void SPWDirectorViewController::schoolLoaded(const std::optional<QString>& message) {
    m_earlySchoolRequest = false;
    spw_hideProgress(this);
    if (message) {
        spw_showToastMessage(*message, this);
        // A school that never loaded leaves nothing to keep: the page says so and offers to ask
        // again, beside the pull.
        if (!schoolShown())
            showLoadFailure(*message);
    } else {
        if (m_loadFailedView)
            m_loadFailedView->hide();
        setupHeader();
        m_table->setTableHeaderView(m_header);
        m_table->reloadData();
        placeBanner();
    }
    showBar();
    doneWithView();
}

bool SPWDirectorViewController::schoolShown() const {
    return m_header && m_table->tableHeaderView() == m_header;
}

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
    const qreal textHeight = std::ceil(
        QFontMetricsF(m_loadFailedMessage->font())
            .boundingRect(QRectF(0, 0, w - 40, 1000), Qt::AlignCenter | Qt::TextWordWrap, message)
            .height());
    ViewGeometry::setFrame(m_loadFailedMessage, QRectF(20, 0, w - 40, textHeight));
    auto* reload = m_loadFailedView->findChild<Button*>(QStringLiteral("reloadButton"));
    ViewGeometry::setFrame(reload, QRectF((w - 80) / 2, textHeight + 20, 80, 30));
    const qreal blockHeight = ViewGeometry::bottom(reload);
    ViewGeometry::setFrame(
        m_loadFailedView,
        QRectF(0, BarHeight + (view()->height() - BarHeight - blockHeight) / 2, w, blockHeight));
    m_loadFailedView->show();
    m_loadFailedView->raise();
}

void SPWDirectorViewController::doneWithView() {
    if (m_refreshControl && m_refreshControl->isRefreshing())
        m_refreshControl->endRefreshing();
}

void SPWDirectorViewController::showEmptyView() {
    if (m_loadFailedView)
        m_loadFailedView->hide();
    setupHeader();
    if (!m_emptyView)
        buildEmptyView();
    m_emptyView->show();
    m_emptyView->raise();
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

    QWidget* line = makeView(QRectF(0, 0, 294, 22), QColor(), m_emptyView);
    ViewGeometry::setCenterX(line, w / 2);
    ViewGeometry::setCenterY(line, ViewGeometry::bottom(create) + 51);
    Label* prompt = spw_makeLabel(QStringLiteral("如果您的真实身份不是幼儿园园长，请点击"),
                                  spw_systemFont(12), Qt::red, line);
    ViewGeometry::setFrame(prompt, QRectF(0, 0, 229, 22));
    Button* identity = makeTapArea(QRectF(294 - 62, 0, 62, 22), line, [weakSelf] {
        if (weakSelf)
            weakSelf->changeIdentify();
    });
    identity->setObjectName(QStringLiteral("changeIdentityButton"));
    identity->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("ChangeId_Nor")));
    identity->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("ChangeId_Sel")),
                                 Button::State::Highlighted);

    // The block sits in the vertical middle of the screen.
    const qreal blockHeight = ViewGeometry::bottom(line);
    ViewGeometry::setFrame(m_emptyView, QRectF(bounds.x(), (bounds.height() - blockHeight) / 2,
                                               bounds.width(), blockHeight));
}

void SPWDirectorViewController::buildTopBar(QWidget* page) {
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

QWidget* SPWDirectorViewController::buildPanel(QWidget* header, const QRectF& frame,
                                               const QString& caption, const QString& figures) {
    QWidget* panel = makeView(frame, SPWMainColor, header);
    Label* captionLabel = spw_makeLabel(caption, spw_systemFont(15), Qt::white, panel);
    ViewGeometry::setFrame(captionLabel, QRectF(31 + 16 - 31, 20 - 8, 62, 16));
    QLabel* arrow = makeIcon(QStringLiteral("yuanzhuye-arrow"), panel);
    Label* figuresLabel = spw_makeLabel(figures, spw_systemFont(12), Qt::white, panel);
    figuresLabel->setAlignment(Qt::AlignCenter);
    ViewGeometry::setFrame(
        figuresLabel,
        QRectF((frame.width() - 150) / 2, ViewGeometry::centerY(captionLabel) + 20 - 6.5, 150, 13));
    // The caption starts where the figures text starts.
    const qreal textWidth = std::min<qreal>(150, fittingWidth(figures, spw_systemFont(12)));
    ViewGeometry::setLeft(captionLabel, ViewGeometry::left(figuresLabel) + (150 - textWidth) / 2);
    ViewGeometry::setCenterX(arrow, ViewGeometry::right(captionLabel) + 8 +
                                        ViewGeometry::width(arrow) / 2);
    ViewGeometry::setCenterY(arrow, ViewGeometry::centerY(captionLabel));
    return panel;
}

QWidget* SPWDirectorViewController::buildInvitation(QWidget* header, qreal y) {
    const qreal w = header->width();
    QWidget* block = makeView(QRectF(0, y, w, 125), SPWPageGrey, header);
    block->setObjectName(QStringLiteral("invitationView"));
    const bool hasClasses = m_viewModel->countOfClass() > 0;
    Label* prompt = spw_makeLabel(hasClasses ? QStringLiteral("您的幼儿园的老师数为0")
                                             : QStringLiteral("您的幼儿园班级数为0"),
                                  spw_systemFont(14), SPWMidText, block);
    prompt->setAlignment(Qt::AlignCenter);
    ViewGeometry::setFrame(prompt, QRectF(0, 25, w, 30));
    QPointer<SPWDirectorViewController> weakSelf(this);
    Button* button = makeTapArea(QRectF(10, 60, w - 20, 45), block, [weakSelf] {
        if (weakSelf)
            weakSelf->showInvitationView();
    });
    button->setObjectName(QStringLiteral("invitationButton"));
    button->setTitle(hasClasses ? QStringLiteral("邀请老师") : QStringLiteral("创建班级"));
    button->setTitleFont(spw_systemFont(16));
    button->setTitleColor(SPWInvitationBlue);
    ViewGeometry::setBackgroundColor(button, Qt::white);
    ViewGeometry::setBorder(button, 1, SPWMainColor);
    ViewGeometry::setCornerRadius(button, 3);
    return block;
}

void SPWDirectorViewController::setupHeader() {
    view();
    if (m_header) {
        m_header->hide();
        m_header->deleteLater();
    }
    const qreal w = view()->width();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("directorHeader"));
    ViewGeometry::setFrame(header, QRectF(0, 0, w, BannerHeight));

    if (!m_banner)
        buildBanner();
    // The first header gives the picture its address and place.
    if (!std::exchange(m_bannerSetUp, true)) {
        if (const auto address = m_viewModel->schoolImg(); address && !address->isEmpty()) {
            const Image placeholder = m_banner->image();
            m_banner->setImageUrl(QUrl(*address), placeholder);
        }
        m_bannerRect = QRectF(0, 0, w, BannerHeight);
    }
    QPointer<SPWDirectorViewController> weakSelf(this);
    Button* bannerButton = makeTapArea(QRectF(0, 0, w, BannerHeight), header, [weakSelf] {
        if (weakSelf)
            weakSelf->bannerAction();
    });
    bannerButton->setObjectName(QStringLiteral("bannerButton"));

    const qreal pictureBottom = BannerHeight;
    auto* shade = new QLabel(header);
    shade->setPixmap(ImageLibrary::pixmap(QStringLiteral("yuanzhangzhuye-jianbian")));
    shade->setScaledContents(true);
    shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewGeometry::setFrame(shade, QRectF(0, pictureBottom - 36, w, 36));
    QWidget* firstDot = makeDot(12.5, pictureBottom - 18, header);
    const QString name = m_viewModel->schoolName().value_or(QString());
    Label* nameLabel = spw_makeLabel(name, spw_systemFont(16), Qt::white, header);
    nameLabel->setObjectName(QStringLiteral("schoolName"));
    // A name longer than the picture is wide ends in "…" with its closing dot still on screen,
    // as far from the right edge as the first is from the left.
    const qreal nameLeft = ViewGeometry::right(firstDot) + 6;
    const qreal room = w - ViewGeometry::left(firstDot) - 5 - 6 - nameLeft;
    ViewGeometry::setFrame(
        nameLabel,
        QRectF(nameLeft, pictureBottom - 36,
               std::min(fittingWidth(name, spw_systemFont(16)), std::max<qreal>(0, room)), 36));
    makeDot(ViewGeometry::right(nameLabel) + 6 + 2.5, ViewGeometry::centerY(nameLabel), header);

    const std::shared_ptr<SPWSchoolInfo> school = m_viewModel->schoolInfo();
    QWidget* left = buildPanel(
        header, QRectF(0, pictureBottom, w * 0.5 - 0.25, PanelHeight), QStringLiteral("今日请假"),
        QStringLiteral("请假人数:%1 出勤率:%2")
            .arg(m_viewModel->schoolTotalLeavesCount(), m_viewModel->attendanceRate()));
    left->setObjectName(QStringLiteral("leavePanel"));
    makeTapArea(QRectF(left->rect()), left, [weakSelf] {
        if (weakSelf)
            weakSelf->goTodayLeaveDetailPage();
    })->setObjectName(QStringLiteral("leavePanelButton"));
    makeView(QRectF(w * 0.5 - 0.5, pictureBottom, 0.5, PanelHeight), QColor(118, 187, 223), header);
    QWidget* right =
        buildPanel(header, QRectF(w * 0.5 + 0.25, pictureBottom, w * 0.5 - 0.25, PanelHeight),
                   QStringLiteral("上月评价"),
                   QStringLiteral("伙食评价:%1 校车评价:%2")
                       .arg(school ? school->avgFoodRating() : 0)
                       .arg(school ? school->avgSchoolBusRating() : 0));
    right->setObjectName(QStringLiteral("ratingPanel"));
    makeTapArea(QRectF(right->rect()), right, [weakSelf] {
        if (weakSelf)
            weakSelf->goRateCommendDetailPage();
    })->setObjectName(QStringLiteral("ratingPanelButton"));

    qreal y = pictureBottom + PanelHeight;
    if (m_viewModel->countOfClass() > 0) {
        auto* bar = new SPWClassSortView(
            {QStringLiteral("综合评分"), QStringLiteral("出勤率"), QStringLiteral("联系册(条)")},
            header);
        bar->setObjectName(QStringLiteral("sortView"));
        ViewGeometry::setFrame(bar, QRectF(0, y, w, ViewGeometry::height(bar)));
        bar->setChangeSortHandler([weakSelf](int index, quint64 direction) {
            if (weakSelf)
                weakSelf->changeSort(index, direction);
        });
        if (m_viewModel->shownInvitation())
            makeView(QRectF(0, ViewGeometry::height(bar) - 0.5, w, 0.5), SPWEdgeGrey, bar);
        y = ViewGeometry::bottom(bar);
    }
    if (m_viewModel->shownInvitation())
        y = ViewGeometry::bottom(buildInvitation(header, y));
    ViewGeometry::setHeight(header, y);
    m_header = header;
}

void SPWDirectorViewController::changeSort(int optionIndex, quint64 direction) {
    m_viewModel->sortClasses(SPWDirectorViewModel::classOrderCode(optionIndex, direction));
    m_table->reloadData();
}

void SPWDirectorViewController::scrollViewDidScroll() {
    const qreal offset = m_table->contentOffset().y();
    const SPWDirectorScrollEffect effect = SPWDirectorScrollEffect::at(offset, view()->width());
    showBar();
    if (m_propTitle)
        m_propTitle->setText(effect.titleShown ? m_viewModel->schoolName().value_or(QString())
                                               : QString());
    if (effect.bannerRect)
        m_bannerRect = *effect.bannerRect;
    placeBanner();
}

void SPWDirectorViewController::placeBanner() {
    if (!m_banner)
        return;
    m_banner->setVisible(schoolShown());
    ViewGeometry::setFrame(m_banner, m_bannerRect.translated(0, -m_table->contentOffset().y()));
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
    ViewGeometry::setBackgroundColor(cell->containerView(), r % 2 ? OddRow : QColor(Qt::white));
    return cell;
}

void SPWDirectorViewController::pushScreen(const QString& storyboard, const QString& identifier) {
    ViewController* screen = Storyboard::instantiate(storyboard, identifier);
    if (!screen)
        return;
    if (auto* create = qobject_cast<SPWCreateGardenViewController*>(screen))
        create->setPropChangeIdentify(true);
    if (auto* identity = qobject_cast<SPWSelectIdentityViewController*>(screen))
        identity->setPropChangeIdentify(true);
    if (auto* centre = qobject_cast<SPWLeaderCenterViewController*>(screen))
        centre->setViewModel(m_viewModel);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void SPWDirectorViewController::showBroadcastView() {
    pushScreen(QStringLiteral("Leader"), QStringLiteral("SPWMessageViewController"));
}

void SPWDirectorViewController::showPersonalView() {
    pushScreen(QStringLiteral("Leader"), QStringLiteral("SPWLeaderCenterViewController"));
}

void SPWDirectorViewController::goTodayLeaveDetailPage() {
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new SPWDirectorLeaveListViewController, true);
}

void SPWDirectorViewController::goRateCommendDetailPage() {
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new SPWEvaluateListViewController, true);
}

void SPWDirectorViewController::didSelectRow(TableView*, const IndexPath& indexPath) {
    auto* page = new SPWClassInfoViewController;
    page->setClassID(m_viewModel->classIDForClassIndex(indexPath.row));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        delete page;
}

void SPWDirectorViewController::showInvitationView() {
    pushScreen(QStringLiteral("Login"), m_viewModel->countOfClass() > 0
                                            ? QStringLiteral("SPWInviteCodeViewController")
                                            : QStringLiteral("SPWEditClassViewController"));
}

void SPWDirectorViewController::createSchoolAction() {
    pushScreen(QStringLiteral("Login"), QStringLiteral("SPWCreateGardenViewController"));
}

void SPWDirectorViewController::changeIdentify() {
    pushScreen(QStringLiteral("Login"), QStringLiteral("SPWSelectIdentityViewController"));
}

void SPWDirectorViewController::bannerAction() {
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
    handler->setUpChangeSchoolImg(address);
    spw_showProgress(this);
    QPointer<SPWDirectorViewController> weakSelf(this);
    handler->setCompletionHandler([weakSelf, image](const QVariant&, const OptionalError& error) {
        if (!weakSelf)
            return;
        spw_hideProgress(weakSelf);
        if (error) {
            // The banner keeps the picture it had.
            spw_showToastMessage(error->localizedDescription(), weakSelf);
            return;
        }
        if (weakSelf->m_banner)
            weakSelf->m_banner->setImage(image);
    });
    SPWSession::sharedInstance()->addHandler(handler);
}
