/*
 * Lists one child's family records. viewDidLoad registers the person cell and sends a single
 * request naming the child and the logged-in user. The reply is filtered to relations 1 to 6 and
 * stored in m_relationList, which alone feeds the row count, the cells and their heights. The
 * request also carries the text for a reply without data. Nothing here asks again after that first
 * load.
 */
#include "family/SPWParentListViewController.h"

#include "models/SPWSession.h"
#include "models/handlers/SPWGetParentsHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/TableView.h"
#include "widgets/SPWPersonCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

#include <QJsonObject>

SPWParentListViewController::SPWParentListViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("家长列表"));
}

void SPWParentListViewController::viewDidLoad() {
    TableView* table = tableView();
    table->registerCell(QStringLiteral("SPWPersonCell"), [] { return new SPWPersonCell; });
    table->setTableFooterView(new QWidget);
    getParents();
}

QJsonArray SPWParentListViewController::familyRecords(const QJsonArray& people) {
    QJsonArray kept;
    for (const QJsonValue& value : people) {
        const QJsonValue relation = value.toObject().value(QStringLiteral("relation"));
        // A record without a relation, or with one that is neither a string nor a number, is
        // dropped before any conversion, so it is never read as some default kind.
        if (!relation.isString() && !relation.isDouble())
            continue;
        const qint64 kind = Values::integerValue(relation);
        // Example: relations 2, 0 and 7 keep only the record with 2. The kept records stay in the
        // server's order.
        if (kind >= 1 && kind <= 6)
            kept.append(value);
    }
    return kept;
}

qreal SPWParentListViewController::rowHeight(const QJsonObject& person) {
    return SPWPersonCell::familyRowHeight(person.value(QStringLiteral("address")),
                                          ScreenMetrics::width());
}

void SPWParentListViewController::getParents() {
    auto handler = std::make_shared<SPWGetParentsHandler>();
    handler->setupGetParents(m_childId, SPWSession::sharedInstance()->uid());
    spw_send(this, handler,
             {.expects = spw_reads<QJsonArray>(),
              .missingDataText = QStringLiteral("该小孩还没有家长"),
              .success = [this](const QVariant& result) {
                  // The request declares that it expects an array, and that is what the direct
                  // dereference relies on. The filtered list replaces the previous one whole.
                  m_relationList = familyRecords(*resultAs<QJsonArray>(result, std::nullopt));
                  tableView()->reloadData();
              }});
}

int SPWParentListViewController::numberOfRows(TableView*, int) {
    return int(m_relationList.size());
}

TableViewCell* SPWParentListViewController::cellForRow(TableView* tableView,
                                                       const IndexPath& indexPath) {
    auto* cell = qobject_cast<SPWPersonCell*>(
        tableView->dequeueReusableCell(QStringLiteral("SPWPersonCell")));
    // A dequeued cell that is not an SPWPersonCell is returned unfilled. A missing child name
    // reaches the cell as an empty string.
    if (cell)
        cell->updateCellWithPerson(m_relationList.at(indexPath.row).toObject().toVariantMap(),
                                   m_childName.value_or(QString()));
    return cell;
}

qreal SPWParentListViewController::heightForRow(TableView*, const IndexPath& indexPath) {
    // The height is read from the same record the cell draws, so row and cell stay in step.
    return rowHeight(m_relationList.at(indexPath.row).toObject());
}
