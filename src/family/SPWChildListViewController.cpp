/*
 * Lists the user's children with one section per child and a single row in each, drawn by
 * SPWChildListCell. Each appearance fetches the list anew, and a counter lets only the latest
 * answer replace it before the table reloads. Rows whose relationStatus is 0 show the badge and
 * answer a tap with a toast; the others open SPWInputChildInfoViewController filled from the row's
 * JSON and the stored parent id, and the add button opens the invite-code screen.
 */
#include "family/SPWChildListViewController.h"

#include "account/SPWParentInputInviteCodeViewController.h"
#include "common/SPWTools.h"
#include "family/SPWChildListCell.h"
#include "family/SPWInputChildInfoViewController.h"
#include "models/handlers/SPWMyChildrenHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonValue>

SPWChildListViewController::SPWChildListViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("我的孩子"));
}

void SPWChildListViewController::viewDidLoad() {
    // The factory must be registered before the first cellForRow, which dequeues by the same
    // identifier.
    tableView()->registerCell(SPWChildListCell::Identifier, [] { return new SPWChildListCell; });
    navigationItem()->setRightBarButtonItem(
        BarButtonItem::withTitle(QStringLiteral("添加"), [this] { addChildAction(); }));
    configView();
}

void SPWChildListViewController::viewWillAppear(bool animated) {
    TableViewController::viewWillAppear(animated);
    getChildList();
}

void SPWChildListViewController::configView() {
    // No lines after the last child.
    tableView()->setTableFooterView(new QWidget);
}

void SPWChildListViewController::getChildList() {
    auto handler = std::make_shared<SPWMyChildrenHandler>();
    handler->setupGetChildren();
    // A fetch started later bumps the counter, so a slower earlier answer sees a mismatch and is
    // dropped.
    const quint64 fetch = ++m_fetch;
    spw_send(this, handler, {.success = [this, fetch](const QVariant& result) {
                 if (fetch != m_fetch)
                     return;
                 // When resultAs yields no array the list becomes empty and the table shows no
                 // sections.
                 m_childList = resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
                 tableView()->reloadData();
             }});
}

bool SPWChildListViewController::isCanDoOperate(const QJsonObject& child) {
    return Values::integerValue(child.value(QStringLiteral("relationStatus"))) == 0;
}

void SPWChildListViewController::addChildAction() {
    pushScreen(Storyboard::make<SPWParentInputInviteCodeViewController>());
}

int SPWChildListViewController::numberOfSections(TableView*) {
    return int(m_childList.size());
}

int SPWChildListViewController::numberOfRows(TableView*, int) {
    return 1;
}

TableViewCell* SPWChildListViewController::cellForRow(TableView* tableView,
                                                      const IndexPath& indexPath) {
    auto* cell = static_cast<SPWChildListCell*>(
        tableView->dequeueReusableCell(SPWChildListCell::Identifier));
    const QJsonObject child = m_childList.at(indexPath.section).toObject();
    cell->updateCellWithData(child);
    cell->SetHaveLimitForUser(!isCanDoOperate(child));
    // The first child has no top rule; it sits under the 12-pixel header instead.
    cell->topSeperator()->setVisible(indexPath.section != 0);
    return cell;
}

qreal SPWChildListViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWChildListCell::Height;
}

qreal SPWChildListViewController::heightForHeader(TableView*, int section) {
    return section == 0 ? 12 : 0;
}

qreal SPWChildListViewController::heightForFooter(TableView*, int) {
    // The page grey between two children.
    return 15;
}

void SPWChildListViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    const QJsonObject child = m_childList.at(indexPath.section).toObject();
    // Status 0 ends here with the toast; only other statuses reach the form.
    if (isCanDoOperate(child)) {
        spw_showToastMessage(QStringLiteral("待审核"), this);
        return;
    }
    tableView->deselectRow(indexPath, true);
    auto* form = Storyboard::make<SPWInputChildInfoViewController>();
    if (!form)
        return;
    // Missing or null keys become nullopt rather than an empty string; any other value, number or
    // text, goes through Values::describe.
    const auto text = [&child](const QString& key) -> OptionalString {
        const QJsonValue value = child.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return Values::describe(value);
    };
    form->setChildId(text(QStringLiteral("childId")));
    form->setPropStatus(text(QStringLiteral("status")));
    form->setIsCurrent(Values::truthValue(child.value(QStringLiteral("is_current"))));
    // The parent id is whatever setPropParentId last stored, nullopt if it was never set.
    form->setPropParentId(m_propParentId);
    pushScreen(form);
}
