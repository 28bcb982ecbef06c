/*
 * Shows one family member's avatar, name, address and phone in five fixed rows, and lets the first
 * parent act on that member through an action sheet. viewDidLoad builds every row widget once and
 * keeps them in m_rows, and configView fills them from m_relationInfo, which must be set before
 * the view loads. The audit button opens an action sheet whose choice goes to updateRelationState,
 * which sends the change to the server. After an approval the screen stays and offers removal;
 * after a rejection or removal it leaves the navigation stack.
 */
#include "family/SPWRelationDetailViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWConfirmFamilyHandler.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWBlueButton.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QPointer>

namespace {
constexpr int Margin = 15;
// Indexed by row: avatar, the three text fields, then the button row, in the order viewDidLoad
// appends them.
const qreal RowHeights[] = {96, 52, 52, 52, 96};

// Ids can arrive as text or as a number, so both become text (42 gives "42"); anything else gives
// an empty string.
QString idText(const QJsonValue& value) {
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toInteger());
    return QString();
}

// Stores the new field through the `field` reference, so the caller's member points at it. The
// layout assumes a 375-point width: label at x 15 and 60 wide, field at x 85 and 275 wide,
// hairline at the row's last pixel.
TableViewCell* fieldRow(const QString& title, TextField*& field, const char* name) {
    auto* cell = new TableViewCell;
    ViewGeometry::setBackgroundColor(cell, Qt::white);
    auto* label = new Label(title, cell);
    label->setFont(SPWFormPage::font(15));
    label->setTextColor(SPWFormPage::hintColor());
    label->setGeometry(Margin, 0, 60, 52);
    field = new TextField(cell);
    field->setObjectName(QLatin1String(name));
    field->setFont(SPWFormPage::font(15));
    field->setFrame(false);
    // What is shown here is the member's own; nothing reads it back.
    field->setReadOnly(true);
    field->setGeometry(Margin + 70, 0, 375 - 2 * Margin - 70, 52);
    auto* line = new QWidget(cell);
    ViewGeometry::setBackgroundColor(line, SPWHairlineGrey);
    line->setGeometry(Margin, 51, 375 - Margin, 1);
    return cell;
}
} // namespace

SPWRelationDetailViewController::SPWRelationDetailViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("成员详情"));
}

std::optional<QString> SPWRelationDetailViewController::auditTitle(const QJsonObject& record,
                                                                   bool viewerIsFirstRelation,
                                                                   const QString& viewerUid) {
    // A viewer who is not the first parent gets no button, and neither does the first parent's own
    // record. A record without a uid also matches a viewer whose uid is empty, since both compare
    // as empty text.
    if (!viewerIsFirstRelation || idText(record.value(QStringLiteral("uid"))) == viewerUid)
        return std::nullopt;
    // A truthy status means the relative is already approved and can only be removed; otherwise
    // they wait for review.
    return Values::truthValue(record.value(QStringLiteral("status"))) ? QStringLiteral("删除")
                                                                      : QStringLiteral("审核");
}

bool SPWRelationDetailViewController::isApproved() const {
    return Values::truthValue(m_relationInfo.value(QStringLiteral("status")));
}

void SPWRelationDetailViewController::viewDidLoad() {
    TableView* table = tableView();
    table->setAllowsSelection(false);
    auto* avatarRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(avatarRow, Qt::white);
    m_headIcon = SPWHeadButton::stillAvatar(avatarRow);
    m_headIcon->setObjectName(QStringLiteral("headIcon"));
    // Centres the 64-point avatar using the table's width as it is when the view loads.
    m_headIcon->setGeometry((table->width() - 64) / 2, 16, 64, 64);
    m_rows.append(avatarRow);
    m_rows.append(fieldRow(QStringLiteral("姓名"), m_nameTextField, "nameTextField"));
    m_rows.append(fieldRow(QStringLiteral("地址"), m_addressTextField, "addressTextField"));
    m_rows.append(fieldRow(QStringLiteral("电话"), m_phoneTextField, "phoneTextField"));
    auto* buttonRow = new TableViewCell;
    ViewGeometry::setBackgroundColor(buttonRow, SPWPageGrey);
    m_auditButton = new SPWBlueButton(buttonRow);
    m_auditButton->setObjectName(QStringLiteral("auditButton"));
    m_auditButton->setGeometry(Margin, 36, table->width() - 2 * Margin, 44);
    // The button may outlive the controller, so the tap goes through a guarded pointer and is
    // dropped once the screen is gone.
    QPointer<SPWRelationDetailViewController> weakSelf(this);
    m_auditButton->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->auditButtonAction();
    });
    m_rows.append(buttonRow);
    // Runs only after every row widget exists, because configView writes into all of them.
    configView();
    table->reloadData();
}

void SPWRelationDetailViewController::configView() {
    m_headIcon->loadAvatar(m_relationInfo.value(QStringLiteral("headIcon")).toString());
    m_nameTextField->setText(m_relationInfo.value(QStringLiteral("name")).toString());
    m_addressTextField->setText(m_relationInfo.value(QStringLiteral("address")).toString());
    m_phoneTextField->setText(m_relationInfo.value(QStringLiteral("mobile")).toString());
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // With nobody logged in, the viewer uid is empty.
    const auto title = auditTitle(m_relationInfo, m_isFirstRelation,
                                  user ? user->uid().value_or(QString()) : QString());
    // Hidden and given an empty title when auditTitle returns nothing.
    m_auditButton->setVisible(title.has_value());
    m_auditButton->setTitle(title.value_or(QString()));
}

void SPWRelationDetailViewController::auditButtonAction() {
    QPointer<SPWRelationDetailViewController> weakSelf(this);
    ActionSheet* sheet = nullptr;
    // Which sheet opens depends on the member's current status, not on the button's title.
    if (isApproved()) {
        sheet =
            new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("删除")});
        // The sheet is captured raw only to ask for its cancel index; any other index removes the
        // member.
        sheet->setCallback([weakSelf, sheet](int index) {
            if (weakSelf && index != sheet->cancelButtonIndex())
                weakSelf->updateRelationState(0);
        });
    } else {
        sheet = new ActionSheet(QStringLiteral("审核"), QStringLiteral("取消"), QString(),
                                {QStringLiteral("通过"), QStringLiteral("不通过")});
        sheet->setCallback([weakSelf](int index) {
            // Only the first two indexes are choices ("通过" and "不通过"); any higher index is
            // ignored.
            if (!weakSelf || index > 1)
                return;
            // Index 0 approves with state 1; index 1 rejects with state 0.
            weakSelf->updateRelationState(index == 0 ? 1 : 0);
        });
    }
    // On the screen's own view, so it goes with the screen.
    sheet->show(view());
}

void SPWRelationDetailViewController::updateRelationState(qint64 state) {
    auto handler = std::make_shared<SPWConfirmFamilyHandler>();
    // The id is sent only when it is a valid string; otherwise the handler gets nothing.
    const OptionalString memberId =
        Values::isValidString(m_relationInfo.value(QStringLiteral("id")))
            ? OptionalString(m_relationInfo.value(QStringLiteral("id")).toString())
            : std::nullopt;
    // An approved member is always removed, whatever state is passed; the state matters only for a
    // waiting member.
    if (isApproved())
        handler->setupDeleteMember(memberId);
    else
        handler->setupAgreeFamilyMember(memberId, state);
    spw_send(this, handler, {.success = [this, state](const QVariant&) {
                 // After an approval the screen stays: status is written locally as "1", so
                 // isApproved turns true and the next tap offers removal.
                 if (state == 1) {
                     m_relationInfo.insert(QStringLiteral("status"), QStringLiteral("1"));
                     m_auditButton->setTitle(QStringLiteral("删  除"));
                     return;
                 }
                 // At once: the screen leaves now, and a queued hide would find
                 // it gone.
                 hideProgress(this);
                 if (NavigationController* navigation = navigationController())
                     navigation->popViewController(true);
             }});
}

// Five once viewDidLoad has run, zero before it.
int SPWRelationDetailViewController::numberOfRows(TableView*, int) {
    return int(m_rows.size());
}

TableViewCell* SPWRelationDetailViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    // value() yields null for a row outside the list.
    return m_rows.value(indexPath.row);
}

qreal SPWRelationDetailViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    // Clamped to 0–4, so any row past the fifth takes the button row's 96.
    return RowHeights[qBound(0, indexPath.row, 4)];
}
