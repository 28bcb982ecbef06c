/*
 * Lists the family of the logged-in user's current child: the first parent in section 0 and the
 * relatives in section 1. getFamilyMembers reloads the family each time the screen appears. Each
 * successful answer stores the records and decides whether the viewer is the first parent, which
 * shows or removes the invite button. rowLook turns a row's place and status into lines and button
 * state, and both a row tap and an audit tap open the detail screen through DetailSegue, where
 * prepareForSegue hands over the record.
 */
#include "family/SPWRelationListViewController.h"

#include "account/SPWInviteCodeViewController.h"
#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "family/SPWRelationDetailViewController.h"
#include "family/SPWRelationListCell.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWGetFamilyHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

namespace {
constexpr QLatin1StringView DetailSegue{"SPWRelationDetailSegue"};

QString loggedInUid() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // Empty when nobody is logged in.
    return user ? user->uid().value_or(QString()) : QString();
}

// A user id as text, whether it came as text or as a number.
QString idText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return QString();
}
} // namespace

SPWRelationListViewController::SPWRelationListViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("家庭成员"));
}

void SPWRelationListViewController::viewDidLoad() {
    TableView* table = tableView();
    // The factory lets the table create list cells under this reuse id when it has none to reuse.
    table->registerCell(QStringLiteral("SPWRelationListCell"),
                        [] { return new SPWRelationListCell; });
    table->setTableFooterView(new QWidget);
}

void SPWRelationListViewController::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    // Fetched again on each appearance, so changes made on the detail screen show on return.
    getFamilyMembers();
}

void SPWRelationListViewController::setFirstRelation(bool isFirst) {
    m_isFirstRelation = isFirst;
    if (!isFirst) {
        // Removes the invite button whenever the viewer is not known to be the first parent.
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    // Kept when already present, so repeated fetches do not rebuild it.
    if (navigationItem()->rightBarButtonItem())
        return;
    QPointer<SPWRelationListViewController> weakSelf(this);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle(
        QStringLiteral("邀请"),
        [weakSelf] {
            if (weakSelf)
                weakSelf->inviteRelationAction();
        },
        this));
}

void SPWRelationListViewController::getFamilyMembers() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWGetFamilyHandler>();
    // With nobody logged in, no child id is sent.
    handler->setupGetFamily(user ? user->nowChildID() : std::nullopt);
    spw_send(this, handler,
             {.success =
                  [this](const QVariant& result) {
                      const std::optional<QJsonObject> family =
                          resultAs<QJsonObject>(result, std::nullopt);
                      // The last stored family and m_loaded stay as they were, and the table is
                      // not reloaded.
                      if (!family) {
                          // Who may invite is unknown now: nobody.
                          setFirstRelation(false);
                          return;
                      }
                      // From now on numberOfSections reports the sections, so the first reload
                      // shows rows.
                      m_loaded = true;
                      m_firstRelation = *family;
                      const QString firstUid = idText(family->value(QStringLiteral("uid")));
                      // An empty first-parent uid never counts, even if the viewer's uid is also
                      // empty.
                      setFirstRelation(!firstUid.isEmpty() && firstUid == loggedInUid());
                      m_relationList = family->value(QStringLiteral("relationship")).toArray();
                      tableView()->reloadData();
                  },
              .failure =
                  [this](const Error& error) {
                      // The table keeps whatever it last showed.
                      setFirstRelation(false);
                      spw_showToastMessage(error.localizedDescription(), this);
                  }});
}

void SPWRelationListViewController::inviteRelationAction() {
    auto* invite = Storyboard::make<SPWInviteCodeViewController>();
    // No invite screen can be made, so nothing is pushed.
    if (!invite)
        return;
    invite->setChildInfo(m_childInfo);
    pushScreen(invite);
}

SPWRelationListViewController::RowLook
SPWRelationListViewController::rowLook(int section, int row, int relativeCount,
                                       bool viewerIsFirstRelation, bool approved) {
    RowLook look;
    // The top line goes only on the first row of a section and the inset middle line on every
    // other row. With three relatives: top on row 0, middle on rows 1 and 2, and bottom only on
    // row 2. Section 0 always has its bottom line.
    look.topSeperator = row == 0;
    look.middleSeperator = row != 0;
    look.bottonSeperator = section == 0 || row == relativeCount - 1;
    if (section == 1) {
        // Shown only in the relatives' section, to the first parent, for a relative not yet
        // approved; section 0 leaves the title empty.
        look.auditButton = viewerIsFirstRelation && !approved;
        look.auditTitle = approved ? QStringLiteral("删除") : QStringLiteral("审核");
    }
    return look;
}

QJsonObject SPWRelationListViewController::recordAt(const IndexPath& indexPath) const {
    // Section 0 always means the first parent; any other section indexes the relatives by row.
    if (indexPath.section == 0)
        return m_firstRelation;
    return m_relationList.at(indexPath.row).toObject();
}

int SPWRelationListViewController::numberOfSections(TableView*) {
    // Empty until a fetch has succeeded, and one section while there are no relatives.
    if (!m_loaded)
        return 0;
    return m_relationList.isEmpty() ? 1 : 2;
}

int SPWRelationListViewController::numberOfRows(TableView*, int section) {
    return section == 0 ? 1 : int(m_relationList.size());
}

TableViewCell* SPWRelationListViewController::cellForRow(TableView* tableView,
                                                         const IndexPath& indexPath) {
    auto* cell = qobject_cast<SPWRelationListCell*>(
        tableView->dequeueReusableCell(QStringLiteral("SPWRelationListCell")));
    // Returns null if the dequeued cell is not a list cell.
    if (!cell)
        return nullptr;
    const QJsonObject record = recordAt(indexPath);
    cell->updateCellWithData(record);
    const RowLook look =
        rowLook(indexPath.section, indexPath.row, int(m_relationList.size()), m_isFirstRelation,
                Values::truthValue(record.value(QStringLiteral("status"))));
    cell->topSeperator()->setVisible(look.topSeperator);
    cell->middleSeperator()->setVisible(look.middleSeperator);
    cell->bottonSeperator()->setVisible(look.bottonSeperator);
    cell->auditButton()->setTitle(look.auditTitle);
    cell->auditButton()->setVisible(look.auditButton);
    QPointer<SPWRelationListViewController> weakSelf(this);
    // Copies this row's index path, so the tap opens the record the row had when it was set up.
    // The same index path is passed as the segue sender, where prepareForSegue reads it.
    cell->setButtonAction([weakSelf, indexPath](SPWRelationListCell*) {
        if (!weakSelf)
            return;
        weakSelf->m_currentIndexPath = indexPath;
        weakSelf->performSegue(DetailSegue, QVariant::fromValue(indexPath));
    });
    // Repaints so paintEvent draws or drops the button outline to match its new visibility.
    cell->update();
    return cell;
}

qreal SPWRelationListViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWRelationListCell::RowHeight;
}

qreal SPWRelationListViewController::heightForHeader(TableView*, int) {
    return 30;
}

QWidget* SPWRelationListViewController::viewForHeader(TableView*, int section) {
    auto* header = new QWidget;
    ViewGeometry::setBackgroundColor(header, Qt::white);
    auto* label = new Label(
        section == 0 ? QStringLiteral("    第一家长") : QStringLiteral("    亲属"), header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setFont(SPWFormPage::font(12));
    label->setTextColor(SPWGreyText);
    label->setGeometry(0, 0, int(ScreenMetrics::width()), 30);
    return header;
}

void SPWRelationListViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    // Deselected at once, so the row does not stay highlighted after returning from the detail
    // screen.
    tableView->deselectRow(indexPath);
    performSegue(DetailSegue, QVariant::fromValue(indexPath));
}

void SPWRelationListViewController::prepareForSegue(const StoryboardSegue& segue,
                                                    const QVariant& sender) {
    auto* detail = qobject_cast<SPWRelationDetailViewController*>(segue.destination());
    // Acts only on the detail segue with an IndexPath sender; any other segue is left alone.
    if (segue.identifier() != DetailSegue || !detail || !sender.canConvert<IndexPath>())
        return;
    detail->setRelationInfo(recordAt(sender.value<IndexPath>()));
    // Passes the viewer's first-parent flag, so the detail screen decides its own button.
    detail->setIsFirstRelation(m_isFirstRelation);
}
