/*
 * Shows the identity choice as a table of three prebuilt card rows under a heading whose subtitle
 * depends on the mode flag. In registration mode, selecting row n follows the registration segue
 * with n as sender, and prepareForSegue() hands n to the registration screen as its identity. In
 * switch mode, n is compared with the logged-in user's stored identity. If it differs, the server
 * is asked to switch, the stored user is updated, and the setup screen for the new identity is
 * pushed, flagged as a switch. The flag must be set before the view loads, since the heading reads
 * it once.
 */
#include "account/SPWSelectIdentityViewController.h"

#include "account/SPWCreateGardenViewController.h"
#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWInputTeacherInfoViewController.h"
#include "account/SPWRegisterViewController.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWChangeIdentityHandler.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QLabel>

namespace {
// Texts for one row, as views into the literals below, which last for the whole program.
struct IdentityRow {
    QStringView icon;
    QStringView title;
    QStringView detail;
};

// The order must match the identity codes, since the row index is used as the identity.
constexpr IdentityRow Rows[] = {
    {u"identity-director", u"我是园长", u"创建幼儿园，管理班级与老师"},
    {u"identity-teacher", u"我是老师", u"记录班级日常，与家长沟通"},
    {u"identity-parent", u"我是家长", u"关注孩子在园的每一天"},
};

constexpr int HeaderHeight = 100;
constexpr int CardHeight = 84;
// A row is the 84-high card plus a 14 gap: 98.
constexpr int RowHeight = CardHeight + 14;

template <class W>
W* passThrough(W* widget) {
    // The row takes the tap, whatever part of it the finger lands on.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

// A row: a white card with the identity's picture, name and what it does.
TableViewCell* makeCell(int index, QWidget* parent) {
    // Hidden until the table places it.
    auto* cell = new TableViewCell(TableViewCell::Style::Default, QString(), parent);
    cell->setObjectName(QStringLiteral("identityRow%1").arg(index));
    cell->hide();
    auto* card = passThrough(new QWidget(cell));
    // The card is inset 16 on each side; on a screen 375 wide it is 343 wide.
    card->setGeometry(16, 0, ScreenMetrics::size().width() - 32, CardHeight);
    SPWFormPage::styleCard(card);

    auto* icon = passThrough(new QLabel(card));
    icon->setPixmap(ImageLibrary::pixmap(Rows[index].icon.toString(), QSizeF(48, 48)));
    icon->setGeometry(16, 18, 48, 48);
    auto* title = passThrough(new Label(Rows[index].title.toString(), card));
    title->setFont(SPWFormPage::font(17, true));
    title->setTextColor(SPWFormPage::textColor());
    // The text column starts at 78, past the 48-wide icon, and leaves 36 at the right for the
    // arrow. A 343 card gives 343 - 78 - 36 = 229.
    title->setGeometry(78, 18, card->width() - 78 - 36, 26);
    auto* detail = passThrough(new Label(Rows[index].detail.toString(), card));
    detail->setFont(SPWFormPage::font(13));
    detail->setTextColor(SPWFormPage::hintColor());
    detail->setGeometry(78, 45, card->width() - 78 - 36, 20);
    auto* arrow = passThrough(new QLabel(card));
    arrow->setPixmap(ImageLibrary::pixmap(QStringLiteral("identity-arrow"), QSizeF(10, 16)));
    // 28 from the card's right edge and centred vertically: 34 + 16 / 2 = 42, half of 84.
    arrow->setGeometry(card->width() - 28, 34, 10, 16);
    return cell;
}

// Codes outside 0 to 2 give an empty message.
QString alreadyMessage(int identity) {
    switch (identity) {
    case 0:
        return QStringLiteral("您已经是幼儿园园长身份");
    case 1:
        return QStringLiteral("您已经是老师身份");
    case 2:
        return QStringLiteral("您已经是家长身份");
    default:
        return QString();
    }
}
} // namespace

SPWSelectIdentityViewController::SPWSelectIdentityViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("选择身份"));
}

void SPWSelectIdentityViewController::viewDidLoad() {
    TableView* table = tableView();
    auto* header = new QWidget;
    header->resize(table->width(), HeaderHeight);
    SPWFormPage::addHeading(header, QStringLiteral("请选择您的身份"),
                            m_propChangeIdentify ? QStringLiteral("切换后将进入新身份的资料填写")
                                                 : QStringLiteral("不同身份将看到不同的功能"));
    table->setTableHeaderView(header);
    // No empty rows below the three.
    table->setTableFooterView(new QWidget);

    // Cells are made once here and returned on every request, so they must exist before the table
    // first asks.
    for (int index = 0; index < 3; ++index)
        m_cells.append(makeCell(index, table->contentView()));
}

int SPWSelectIdentityViewController::numberOfRows(TableView*, int) {
    return int(m_cells.size());
}

TableViewCell* SPWSelectIdentityViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // value() returns null for a row past the three.
    return m_cells.value(indexPath.row);
}

qreal SPWSelectIdentityViewController::heightForRow(TableView*, const IndexPath&) {
    return RowHeight;
}

void SPWSelectIdentityViewController::didSelectRow(TableView* tableView,
                                                   const IndexPath& indexPath) {
    // Deselected at once, so the row does not stay highlighted when the user comes back.
    tableView->deselectRow(indexPath, true);
    const int row = indexPath.row;
    // Switch mode goes to the server. Otherwise the row index rides along as the segue sender, and
    // prepareForSegue() reads it back.
    if (m_propChangeIdentify)
        StartChangeIdentify(row);
    else
        performSegue(QStringLiteral("RegisterSegue"), row);
}

void SPWSelectIdentityViewController::prepareForSegue(const StoryboardSegue& segue,
                                                      const QVariant& sender) {
    if (segue.identifier() != QLatin1String("RegisterSegue"))
        return;
    // A destination of any other type is left untouched.
    if (auto* registration = qobject_cast<SPWRegisterViewController*>(segue.destination()))
        registration->setUserIdentify(sender.toInt());
}

void SPWSelectIdentityViewController::StartChangeIdentify(int identity) {
    qint64 current = 0;
    // A missing user or identity counts as 0.
    if (auto user = SPWSession::sharedInstance()->loggedInUser(); user && user->identity())
        current = Values::integerValue(QStringView(*user->identity()));
    // Choosing the identity already held only shows a notice; no request is sent.
    if (current == identity) {
        auto* alert = new AlertView(QStringLiteral("提示"), alreadyMessage(identity),
                                    QStringLiteral("知道了"));
        alert->show();
        return;
    }
    auto handler = std::make_shared<SPWChangeIdentityHandler>();
    // The server receives the new code as decimal text.
    handler->ChangeIdentifyWithCurrentIdentify(QString::number(identity));
    spw_send(
        this, handler,
        {// The server has switched: the stored user follows whether or not the screen is
         // still there to show the next step.
         .modelWork =
             [identity](const QVariant&) {
                 SPWSession* session = SPWSession::sharedInstance();
                 if (auto user = session->loggedInUser()) {
                     // Stored as decimal text, the same form StartChangeIdentify() reads back for
                     // its comparison.
                     user->setIdentity(QString::number(identity));
                     session->updateUserInfo(user);
                 }
             },
         .success = [this, identity](
                        const QVariant&) { PushToTargetViewControllerWithIdentify(identity); }});
}

void SPWSelectIdentityViewController::PushToTargetViewControllerWithIdentify(int identity) {
    ViewController* target = nullptr;
    // Codes outside 0 to 2 push nothing, and so does a storyboard that fails to make the screen.
    switch (identity) {
    case 0:
        target = Storyboard::make<SPWCreateGardenViewController>();
        break;
    case 1:
        target = Storyboard::make<SPWInputTeacherInfoViewController>();
        break;
    case 2:
        target = Storyboard::make<SPWInputParentInfoViewController>();
        break;
    default:
        return;
    }
    if (!target)
        return;
    // Each setup screen is told it was reached by a switch rather than by registration.
    if (auto* garden = qobject_cast<SPWCreateGardenViewController*>(target))
        garden->setPropChangeIdentify(true);
    else if (auto* teacher = qobject_cast<SPWInputTeacherInfoViewController*>(target))
        teacher->setPropChangeIdentify(true);
    else if (auto* parent = qobject_cast<SPWInputParentInfoViewController*>(target))
        parent->setPropChangeIdentify(true);
    pushScreen(target);
}
