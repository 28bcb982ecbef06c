/*
 * Fetches the staff list for the school of the logged-in user's current child and shows each entry
 * as a person cell in a one-section table. viewDidLoad registers the cell factory, empties the
 * list and starts the request. The success callback replaces m_contacts with the returned array
 * and reloads, so numberOfRows and cellForRow always read the same array. A failed request leaves
 * the list empty.
 */
#include "account/SPWContactsViewController.h"

#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWResult.h"
#include "models/handlers/SPWSchoolContactsHandler.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWPersonCell.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonObject>

namespace {
constexpr QLatin1StringView CellIdentifier{"SPWPersonCell"};
}

SPWContactsViewController::SPWContactsViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("通讯录"));
}

void SPWContactsViewController::viewDidLoad() {
    TableView* table = tableView();
    // cellForRow dequeues with this same identifier and casts the result to SPWPersonCell, so the
    // factory must build that type.
    table->registerCell(CellIdentifier, [] { return new SPWPersonCell; });
    // A plain white list, as a phone book is.
    QPalette palette = table->palette();
    palette.setColor(QPalette::Window, Qt::white);
    table->setPalette(palette);
    // No lines after the last contact.
    table->setTableFooterView(new QWidget);
    m_contacts = QJsonArray();
    getSchoolContacts();
}

void SPWContactsViewController::getSchoolContacts() {
    auto user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWSchoolContactsHandler>();
    // With no logged-in user, the handler gets no child id.
    handler->setupGetSchoolContactsWithChildId(user ? user->nowChildID() : std::nullopt);
    spw_send(this, handler, {.success = [this](const QVariant& result) {
                 // A result that is not an array becomes an empty list, so the table shows no rows
                 // rather than stale ones.
                 m_contacts = resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray());
                 tableView()->reloadData();
             }});
}

int SPWContactsViewController::numberOfRows(TableView*, int) {
    return int(m_contacts.size());
}

TableViewCell* SPWContactsViewController::cellForRow(TableView* tableView,
                                                     const IndexPath& indexPath) {
    auto* cell = static_cast<SPWPersonCell*>(tableView->dequeueReusableCell(CellIdentifier));
    cell->updateCellWithData(m_contacts.at(indexPath.row).toObject().toVariantMap());
    return cell;
}

qreal SPWContactsViewController::heightForRow(TableView*, const IndexPath&) {
    return RowHeight;
}
