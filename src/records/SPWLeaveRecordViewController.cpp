/*
 * Lists a child's leave requests for a parent, with one SPWLeaveRecordCell per request.
 * viewDidLoad registers the cell and creates the SPWLeavePages that owns the rows, paging and
 * empty view. The table callbacks read rows from it and pass each row display back so the next
 * page can load. The Setup lambda reads m_childId each time a request is built, so the id filled
 * in by getLeaveRecord is the one sent.
 */
#include "records/SPWLeaveRecordViewController.h"

#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLeaveRecordHandler.h"
#include "platform/ui/TableView.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWLeavePages.h"
#include "records/SPWLeaveRecordCell.h"

SPWLeaveRecordViewController::SPWLeaveRecordViewController(QObject* parent)
    : TableViewController(parent) {
    setTitle(QStringLiteral("请假记录"));
}

void SPWLeaveRecordViewController::viewDidLoad() {
    TableView* table = tableView();
    // An empty footer widget ends the table after the last row.
    table->setTableFooterView(new QWidget);
    table->registerCell(SPWLeaveRecordCell::Identifier, [] { return new SPWLeaveRecordCell; });
    // The pages object has this screen as its QObject parent, so it is destroyed with the screen.
    m_pages = new SPWLeavePages(this, table, [this](SPWLeaveRecordHandler& handler, qint64 page) {
        handler.setupGetLeaveListWithChildID(m_childId, page, SPWPaging::PageSize);
    });
    getLeaveRecord();
}

void SPWLeaveRecordViewController::getLeaveRecord() {
    // An id given through setChildId takes precedence. Only a missing one falls back to the
    // logged-in user's current child, and if no one is logged in it stays missing.
    if (!m_childId) {
        if (const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser())
            m_childId = user->nowChildID();
    }
    m_pages->startOver();
}

int SPWLeaveRecordViewController::numberOfRows(TableView*, int) {
    // Before viewDidLoad there is no pages object, so the table has no rows.
    return m_pages ? int(m_pages->leaveRecordList().size()) : 0;
}

TableViewCell* SPWLeaveRecordViewController::cellForRow(TableView* tableView,
                                                        const IndexPath& indexPath) {
    // The cast is valid because this identifier is registered only with the SPWLeaveRecordCell
    // factory.
    auto* cell = static_cast<SPWLeaveRecordCell*>(
        tableView->dequeueReusableCell(SPWLeaveRecordCell::Identifier));
    cell->updateCellWithData(m_pages->leave(indexPath.row));
    return cell;
}

qreal SPWLeaveRecordViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWLeaveRecordCell::Height;
}

void SPWLeaveRecordViewController::willDisplayCell(TableView*, TableViewCell*,
                                                   const IndexPath& indexPath) {
    m_pages->willDisplay(indexPath.row);
}

void SPWLeaveRecordViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // The row index goes through the segue as the sender and is read back in prepareForSegue.
    performSegue(QStringLiteral("SPWLeaveDetailSegue"), QVariant::fromValue(indexPath.row));
}

void SPWLeaveRecordViewController::prepareForSegue(const StoryboardSegue& segue,
                                                   const QVariant& sender) {
    if (segue.identifier() != QLatin1String("SPWLeaveDetailSegue"))
        return;
    auto* detail = qobject_cast<SPWLeaveDetailViewController*>(segue.destination());
    // leave returns null for a row that no longer exists, for example after the list was started
    // over. In that case the detail gets no id.
    const std::shared_ptr<SPWLeaveInfo> leave = m_pages->leave(sender.toInt());
    if (detail && leave)
        detail->setLeaveId(leave->leaveID());
}
