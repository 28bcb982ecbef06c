/*
 * The parent's centre screen. viewDidLoad builds the child section with its rows in ChildRow
 * order, a red dot on the family row, and a settings section. Each appearance shows the dot when
 * the "ParentRedDot" default is "1". Each full appearance refreshes the header from the session
 * user and m_childInfo. A tap on settings pushes the settings screen and a tap on the children row
 * always opens the list; the other child rows first pass refusal. prepareForSegue hands the family
 * list the child and removes the dot, and gives the children list its edit limit and the child's
 * parent id.
 */
#include "account/SPWParentCenterViewController.h"

#include "account/SPWInputParentInfoViewController.h"
#include "account/SPWSettingsViewController.h"
#include "family/SPWChildListViewController.h"
#include "family/SPWRelationListViewController.h"
#include "models/SPWParentHood.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"

namespace {
constexpr QColor RedDot{240, 65, 52};
constexpr QLatin1StringView RedDotKey{"ParentRedDot"};

// Without a logged-in user this returns an empty SPWUserInfo, so callers can dereference the
// result unconditionally.
std::shared_ptr<SPWUserInfo> currentUser() {
    std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    return user ? user : std::make_shared<SPWUserInfo>();
}

// An id as the server sent it, a number or a text, against a uid text.
bool sameId(const QJsonValue& id, const OptionalString& uid) {
    // False when the uid is absent or the id is neither a string nor a number. Otherwise a number
    // id is compared by its described text against the uid text.
    return uid && (id.isString() || id.isDouble()) && Values::describe(id) == *uid;
}
} // namespace

SPWParentCenterViewController::SPWParentCenterViewController(QObject* parent)
    : SPWCenterViewController(QString(), parent) {
}

// The checks run in order, and the first match wins. First, there is no current child and either
// there is no child record or the user is its parentId. Next, relationStatus is 0. Then, for any
// row but FamilyRow, the audit is not passed. Last, for contacts or intro, the child has status 3
// or no className. Example: audit false with relationStatus 1 refuses ContactsRow with the
// teacher-review text but lets FamilyRow open.
std::optional<QString> SPWParentCenterViewController::refusal(int row, const QJsonObject& childInfo,
                                                              bool childAuditState,
                                                              const SPWUserInfo& user) {
    const OptionalString nowChild = user.nowChildID();
    // A nowChildID that is missing, empty or "0" all count as no current child.
    const bool noCurrentChild = !nowChild || nowChild->isEmpty() || *nowChild == "0";
    if (noCurrentChild &&
        (childInfo.isEmpty() || sameId(childInfo.value(QStringLiteral("parentId")), user.uid())))
        return QStringLiteral("您还没有设置孩子");
    if (Values::integerValue(childInfo.value(QStringLiteral("relationStatus"))) == 0)
        return QStringLiteral("第一家长正在审核您的信息，请耐心等待");
    if (!childAuditState && row != FamilyRow)
        return QStringLiteral("老师正在审核孩子的信息，请耐心等待");
    if (row == ContactsRow || row == IntroRow) {
        // A child that left its class, or never had one, has no class to look into.
        const bool removed = Values::integerValue(childInfo.value(QStringLiteral("status"))) == 3;
        if (removed || childInfo.value(QStringLiteral("className")).toString().isEmpty())
            return QStringLiteral("孩子已经不属于本班,不能查阅/无法提交");
    }
    return std::nullopt;
}

// The child's first parent may always change the children. Anyone else may only when their
// relation id is 1 or 2.
bool SPWParentCenterViewController::isCanDoOperate() const {
    if (sameId(m_childInfo.value(QStringLiteral("parentId")), SPWSession::sharedInstance()->uid()))
        return true;
    const qint64 relation = Values::integerValue(m_childInfo.value(QStringLiteral("relation")));
    return relation == 1 || relation == 2;
}

void SPWParentCenterViewController::viewDidLoad() {
    SPWCenterViewController::viewDidLoad();
    // The order here must match ChildRow: didSelectRow compares indexPath.row with it, and the dot
    // is placed on rows.at(FamilyRow).
    QList<TableViewCell*> rows = {
        makeEntry("childrenRow", QStringLiteral("center-children"), QStringLiteral("我的孩子")),
        makeEntry("familyRow", QStringLiteral("center-family"), QStringLiteral("家庭成员")),
        makeEntry("contactsRow", QStringLiteral("center-contacts"), QStringLiteral("通讯录")),
        makeEntry("introRow", QStringLiteral("center-intro"), QStringLiteral("幼儿园简介"), false),
    };
    // After the family row's title.
    m_redCircle = new QWidget(rows.at(FamilyRow));
    m_redCircle->setObjectName(QStringLiteral("redCircle"));
    // Clicks pass through the dot to the family row beneath it.
    m_redCircle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With an 8×8 frame and a corner radius of 4, the dot draws as a circle.
    ViewGeometry::setFrame(m_redCircle, QRectF(124, 18.5, 8, 8));
    ViewGeometry::setBackgroundColor(m_redCircle, RedDot);
    ViewGeometry::setCornerRadius(m_redCircle, 4);
    m_redCircle->hide();
    addSection(rows);
    addSection({makeEntry("settingsRow", QStringLiteral("center-settings"), QStringLiteral("设置"),
                          false)});
}

void SPWParentCenterViewController::viewWillAppear(bool animated) {
    SPWCenterViewController::viewWillAppear(animated);
    // m_redCircle is null once the family list was opened from here, so there is nothing to show.
    if (m_redCircle)
        m_redCircle->setVisible(UserDefaults::standard().string(RedDotKey) == QStringLiteral("1"));
}

void SPWParentCenterViewController::viewDidAppear(bool animated) {
    SPWCenterViewController::viewDidAppear(animated);
    updatevView();
}

void SPWParentCenterViewController::updatevView() {
    const std::shared_ptr<SPWUserInfo> user = currentUser();
    // A missing head icon loads an empty URL, and a missing name clears the label.
    headIcon()->loadAvatar(user->headIcon() ? user->headIcon()->toString() : QString());
    nameLabel()->setText(user->name().value_or(QString()));
    // Without a child record the school-name line is left untouched.
    if (m_childInfo.isEmpty())
        return;
    // Fills "%1的%2" with the child's name first, then the name SPWParentHood gives the relation
    // id.
    schoolNameLabel()->setText(
        QStringLiteral("%1的%2").arg(m_childInfo.value(QStringLiteral("childName")).toString(),
                                     SPWParentHood::sharedInstance()->nameForRelationId(
                                         m_childInfo.value(QStringLiteral("relation")))));
}

void SPWParentCenterViewController::Edit() {
    auto* info = Storyboard::make<SPWInputParentInfoViewController>();
    if (info)
        info->setIsParentsInfoView(true);
    pushScreen(info);
}

void SPWParentCenterViewController::didSelectRow(TableView* table, const IndexPath& indexPath) {
    // The row is deselected before any action, including a refusal.
    table->deselectRow(indexPath, false);
    if (indexPath.section == SettingsSection) {
        pushScreen(Storyboard::make<SPWSettingsViewController>());
        return;
    }
    // Taps in the profile section do nothing here.
    if (indexPath.section != ChildSection)
        return;
    // The children list opens without the refusal checks, even when no child is set.
    if (indexPath.row == ChildrenRow) {
        performSegue(QStringLiteral("SPWChildrenListSegue"));
        return;
    }
    if (const std::optional<QString> refused =
            refusal(indexPath.row, m_childInfo, m_childAuditState, *currentUser())) {
        spw_showToastMessage(*refused, this);
        return;
    }
    switch (indexPath.row) {
    case FamilyRow:
        performSegue(QStringLiteral("SPWRelationListSegue"));
        break;
    case ContactsRow:
        performSegue(QStringLiteral("SPWContactsSegue"));
        break;
    case IntroRow:
        performSegue(QStringLiteral("SPWSchoolIntroSegue"));
        break;
    default:
        break;
    }
}

void SPWParentCenterViewController::prepareForSegue(const StoryboardSegue& segue,
                                                    const QVariant& sender) {
    SPWCenterViewController::prepareForSegue(segue, sender);
    if (segue.identifier() == QLatin1String("SPWRelationListSegue")) {
        // The family's news is seen: the dot goes for good.
        delete m_redCircle;
        m_redCircle = nullptr;
        // The stored "0" keeps the dot hidden on later appearances and on later screens of this
        // kind.
        UserDefaults::standard().setString(RedDotKey, QStringLiteral("0"));
        if (auto* list = qobject_cast<SPWRelationListViewController*>(segue.destination()))
            list->setChildInfo(m_childInfo);
    } else if (segue.identifier() == QLatin1String("SPWChildrenListSegue")) {
        if (auto* list = qobject_cast<SPWChildListViewController*>(segue.destination())) {
            list->setHaveEditLimit(isCanDoOperate());
            const QJsonValue parentId = m_childInfo.value(QStringLiteral("parentId"));
            // The parent id is passed as text only when it is a string or a number; otherwise the
            // list gets no id.
            list->setPropParentId(parentId.isString() || parentId.isDouble()
                                      ? OptionalString(Values::describe(parentId))
                                      : std::nullopt);
        }
    }
}
