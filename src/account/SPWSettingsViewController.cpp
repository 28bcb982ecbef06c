/*
 * Builds the settings list as seven prebuilt rows, indexed by the row constants, above a white
 * logout button in the table footer. Two rows can collapse to zero height: relinking a school
 * shows only for teachers, and sharing only once a stored online flag is set. Selecting a row
 * pushes or segues to a screen, opens the share panel with this screen as its delegate, or clears
 * expired cached pictures. Logging out clears the stored number and password and the upload token,
 * ends the session, then asks the app for the login screen.
 */
#include "account/SPWSettingsViewController.h"

#include "account/SPWBindingTelViewController.h"
#include "account/SPWTeacherInputInviteCodeViewController.h"
#include "common/AppDelegateCalls.h"
#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "family/SPWParentPushViewController.h"
#include "family/SPWTeacherPushViewController.h"
#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "platform/foundation/DeploymentSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/ShareKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWShareView.h"

#include <QLabel>

namespace {
constexpr QColor LogoutRed{226, 76, 76};
struct RowLook {
    const char* name;
    QStringView title;
};

// The order must match the row constants, since makeCell() and didSelectRow() both index by them.
constexpr RowLook Rows[SPWSettingsViewController::RowCount] = {
    {"relinkSchoolRow", u"关联幼儿园"}, {"shareRow", u"推荐给好友"},
    {"bindingTelRow", u"更换手机号"},   {"pushRow", u"推送设置"},
    {"clearCacheRow", u"清除图片缓存"}, {"feedbackRow", u"意见反馈"},
    {"aboutRow", u"关于小苗圃"},
};

// The icons, asked for by name so that each one has its artwork.
QPixmap rowIcon(int row) {
    // Made once on first use and shared by later calls. The order follows Rows, so row must be
    // below RowCount.
    static const QPixmap icons[] = {
        ImageLibrary::pixmap(QStringLiteral("settings-school"), QSizeF(22, 22)),
        ImageLibrary::pixmap(QStringLiteral("settings-share"), QSizeF(22, 22)),
        ImageLibrary::pixmap(QStringLiteral("settings-phone"), QSizeF(22, 22)),
        ImageLibrary::pixmap(QStringLiteral("settings-push"), QSizeF(22, 22)),
        ImageLibrary::pixmap(QStringLiteral("settings-cache"), QSizeF(22, 22)),
        ImageLibrary::pixmap(QStringLiteral("settings-feedback"), QSizeF(22, 22)),
        ImageLibrary::pixmap(QStringLiteral("settings-about"), QSizeF(22, 22)),
    };
    return icons[row];
}

QString shareText() {
    return QStringLiteral("小苗圃，一个让幼儿园和家长更了解孩子的App。下载地址: ");
}
QString shareTitle() {
    return QStringLiteral("专注细节， 陪伴成长");
}

QString productAddress() {
    return DeploymentSettings::instance().value(QStringLiteral("share/productAddress")).toString();
}

template <class W>
W* passThrough(W* widget) {
    // The row takes the tap, whatever part of it the finger lands on.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

TableViewCell* makeCell(int row, QWidget* parent) {
    const int width = int(ScreenMetrics::size().width());
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString(), parent);
    cell->setObjectName(QString::fromLatin1(Rows[row].name));
    // Hidden until the table places it.
    cell->hide();
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    auto* icon = passThrough(new QLabel(cell));
    icon->setPixmap(rowIcon(row));
    icon->setGeometry(16, 11, 22, 22);
    auto* title = passThrough(new Label(Rows[row].title.toString(), cell));
    title->setFont(SPWFormPage::font(16));
    title->setTextColor(SPWFormPage::textColor());
    // The title spans the full row height so its text sits vertically centred. 52 clears the 16 +
    // 22 icon with a 14 gap, and 40 is kept at the right for the arrow.
    title->setGeometry(52, 0, width - 52 - 40, int(SPWSettingsViewController::RowHeight));
    auto* arrow = passThrough(new QLabel(cell));
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(8, 13)));
    arrow->setGeometry(width - 24, 16, 8, 13);
    // The last row gets no divider, so the list ends straight onto the footer's gap.
    if (row != SPWSettingsViewController::AboutRow) {
        auto* divider = passThrough(new QWidget(cell));
        ViewGeometry::setBackgroundColor(divider, SPWDividerGrey);
        ViewGeometry::setFrame(
            divider, QRectF(52, SPWSettingsViewController::RowHeight - 0.5, width - 52, 0.5));
    }
    return cell;
}
} // namespace

SPWSettingsViewController::SPWSettingsViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("设置"));
}

SPWSettingsViewController::~SPWSettingsViewController() {
    // The panel lives on the window, not on this screen's view.
    delete m_pShareV;
}

void SPWSettingsViewController::viewDidLoad() {
    TableView* table = tableView();
    auto* header = new QWidget;
    // A blank header 12 high leaves a gap above the first row.
    header->resize(table->width(), 12);
    table->setTableHeaderView(header);

    auto* footer = new QWidget;
    footer->resize(table->width(), 100);
    m_logoutButton = new Button(footer);
    m_logoutButton->setObjectName(QStringLiteral("logoutButton"));
    // The button sits 24 below the last row inside a footer 100 high, leaving 28 below it.
    m_logoutButton->setGeometry(0, 24, table->width(), 48);
    ViewGeometry::setBackgroundColor(m_logoutButton, Qt::white);
    m_logoutButton->setTitle(QStringLiteral("退出登录"));
    m_logoutButton->setTitleColor(LogoutRed);
    m_logoutButton->setTitleFont(SPWFormPage::font(16));
    m_logoutButton->addTouchUpInside([this] { logoutAction(); });
    table->setTableFooterView(footer);

    for (int row = 0; row < RowCount; ++row)
        m_cells.append(makeCell(row, table->contentView()));
}

qint64 SPWSettingsViewController::identity() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // A missing user or identity counts as 0.
    return user && user->identity() ? Values::integerValue(QStringView(*user->identity())) : 0;
}

int SPWSettingsViewController::numberOfRows(TableView*, int) {
    return int(m_cells.size());
}

TableViewCell* SPWSettingsViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    return m_cells.value(indexPath.row);
}

qreal SPWSettingsViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    switch (indexPath.row) {
    case RelinkSchoolRow:
        // Zero height hides a row without removing it, so row indexes stay equal to the constants.
        return identity() == 1 ? RowHeight : 0;
    case ShareRow:
        // Recommending the app waits until the store's check has said it is online.
        return UserDefaults::standard().boolValue(QStringLiteral("OnlineParam")) ? RowHeight : 0;
    default:
        return RowHeight;
    }
}

void SPWSettingsViewController::didSelectRow(TableView*, const IndexPath& indexPath) {
    // The touched row stays selected.
    switch (indexPath.row) {
    case RelinkSchoolRow:
        pushScreen(Storyboard::make<SPWTeacherInputInviteCodeViewController>());
        break;
    case ShareRow:
        showShareView();
        break;
    case BindingTelRow:
        // Made directly rather than from the storyboard.
        pushScreen(new SPWBindingTelViewController);
        break;
    case PushRow:
        openPushSettings();
        break;
    case ClearCacheRow:
        // Only pictures older than the cache's week go; what was seen lately stays.
        ImageLoader::shared()->removeExpiredDiskEntries();
        spw_showToastMessage(QStringLiteral("已清除"), this);
        break;
    case FeedbackRow:
        performSegue(QStringLiteral("SPWFeedbackSegue"));
        break;
    case AboutRow:
        performSegue(QStringLiteral("SPWAboutSegue"));
        break;
    default:
        break;
    }
}

void SPWSettingsViewController::openPushSettings() {
    // Teachers (1) get the teacher screen and directors (0) a segue. Every other code, parents
    // included, gets the parent screen.
    switch (identity()) {
    case 1:
        pushScreen(Storyboard::make<SPWTeacherPushViewController>());
        break;
    case 0:
        performSegue(QStringLiteral("SPWDirectorPushSegue"));
        break;
    default:
        pushScreen(Storyboard::make<SPWParentPushViewController>());
        break;
    }
}

void SPWSettingsViewController::showShareView() {
    // Made on the first share and reused afterwards.
    if (!m_pShareV) {
        // On the window, so that it covers the navigation bar too.
        m_pShareV =
            new SPWShareView(QRectF(QPointF(0, 0), ScreenMetrics::size()), view()->window());
        m_pShareV->setPropDelegate(this);
    }
    m_pShareV->ShowShareView();
}

namespace {
// Shares the app's recommendation; the outcome is not reported.
void shareApp(const ShareKit::InterfaceDelegate* presenter, ShareKit::Target target, bool webLink) {
    ShareKit& kit = ShareKit::instance();
    const QString address = productAddress();
    // Only the two messaging targets get web-link settings; the microblog post goes as plain text.
    if (webLink)
        kit.setSettings(target, {ShareKit::MessageKind::WebLink, shareTitle(), address});
    // The address is appended to the text for every target, with the same bundled picture.
    kit.post(target, shareText() + address,
             Image(ImageLibrary::pixmap(QStringLiteral("shareImage"), QSizeF(120, 120)).toImage()),
             {}, presenter);
}
} // namespace

void SPWSettingsViewController::ShareToWeiXinFriend() {
    shareApp(this, ShareKit::Target::MessagingChat, true);
}

void SPWSettingsViewController::ShareToWeiXinCircleFriend() {
    shareApp(this, ShareKit::Target::MessagingMoments, true);
}

void SPWSettingsViewController::ShareToWeiBo() {
    shareApp(this, ShareKit::Target::MicroBlog, false);
}

void SPWSettingsViewController::CommitSucceed() {
    spw_showToastMessage(QStringLiteral("提交成功"), this);
}

void SPWSettingsViewController::logoutAction() {
    // Both stored credentials are overwritten with an empty value.
    SPWTools::setUserInfoWithString(std::nullopt, QStringLiteral("SPWLogin_CellNumber"));
    SPWTools::setUserInfoWithString(std::nullopt, QStringLiteral("SPWLogin_Password"));
    // The store's write credential belongs to the session that fetched it.
    SPWUploadMgr::forgetUploadToken();
    // The session ends only after the stored credentials and the token are gone.
    SPWSession::sharedInstance()->logout();
    // Without the app delegate the session still ends, but the screen stays.
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterLoginViewController();
}
