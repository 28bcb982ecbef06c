/*
 * Drives one class's leave list. The table asks this controller for rows, which come from an
 * SPWLeavePages object that fetches the class's records page by page and is told as each row comes
 * into view. A row's know button sends a read request for its leave, and a tap on the row pushes
 * that leave's detail. viewDidLoad creates the pages object, so the view must be loaded before any
 * fetch.
 */
#include "records/SPWLeaveListViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWLeaveInfo.h"
#include "models/SPWSession.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWLeaveRecordHandler.h"
#include "models/handlers/SPWReadLeaveHandler.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "records/SPWLeaveDetailViewController.h"
#include "records/SPWLeaveListCell.h"
#include "records/SPWLeavePages.h"
#include "records/SPWLeavePresentation.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

SPWLeaveListViewController::SPWLeaveListViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("请假列表"));
}

QWidget* SPWLeaveListViewController::createView() {
    m_tableView = new TableView;
    setUpPage(m_tableView, SPWPageGrey);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    return m_tableView;
}

void SPWLeaveListViewController::viewDidLoad() {
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->registerCell(SPWLeaveListCell::Identifier, [] { return new SPWLeaveListCell; });
    // The lambda reads m_classId each time a page is requested, so a class set after loading still
    // applies.
    m_pages =
        new SPWLeavePages(this, m_tableView, [this](SPWLeaveRecordHandler& handler, qint64 page) {
            handler.setupGetLeaveRecordsWithClassID(m_classId, page, SPWPaging::PageSize);
        });
}

void SPWLeaveListViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    getLeaveRecord();
}

void SPWLeaveListViewController::getLeaveRecord() {
    // Loading the view runs viewDidLoad if needed, so m_pages exists even when this is called
    // before the list has appeared.
    view();
    m_pages->startOver();
}

int SPWLeaveListViewController::numberOfRows(TableView*, int) {
    // Zero until the view has loaded and created the pages object.
    return m_pages ? int(m_pages->leaveRecordList().size()) : 0;
}

TableViewCell* SPWLeaveListViewController::cellForRow(TableView* tableView,
                                                      const IndexPath& indexPath) {
    auto* cell = static_cast<SPWLeaveListCell*>(
        tableView->dequeueReusableCell(SPWLeaveListCell::Identifier));
    const std::shared_ptr<SPWLeaveInfo> leave = m_pages->leave(indexPath.row);
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // The button depends on the logged-in user's identity. With no user, no identity is passed,
    // and a null leave never gets the button.
    cell->updateCellWithData(leave, leave && SPWLeavePresentation::rowsOfferKnowButton(
                                                 user ? user->identity() : std::nullopt));
    // Cells are reused, so the action looks up the tapped cell's row when the tap happens instead
    // of keeping the row it was built for. The weak pointer makes a tap after this controller is
    // gone do nothing.
    QPointer<SPWLeaveListViewController> weakSelf(this);
    cell->setKnowButtonAction([weakSelf](SPWLeaveListCell* tapped) {
        if (!weakSelf)
            return;
        if (const std::optional<IndexPath> path = weakSelf->m_tableView->indexPathForCell(tapped))
            weakSelf->updateLeaveStatus(weakSelf->m_pages->leave(path->row));
    });
    return cell;
}

qreal SPWLeaveListViewController::heightForRow(TableView*, const IndexPath&) {
    return SPWLeaveListCell::Height;
}

void SPWLeaveListViewController::willDisplayCell(TableView*, TableViewCell*,
                                                 const IndexPath& indexPath) {
    // Passes the row about to show to the pages object for its paging.
    m_pages->willDisplay(indexPath.row);
}

void SPWLeaveListViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    const std::shared_ptr<SPWLeaveInfo> leave = m_pages->leave(indexPath.row);
    if (!leave)
        return;
    SPWLeaveDetailViewController::pushDetail(*this, leave->leaveID());
}

void SPWLeaveListViewController::updateLeaveStatus(const std::shared_ptr<SPWLeaveInfo>& leave) {
    if (!leave)
        return;
    // A second tap while the first is on its way asks nothing more; once it came back, the
    // button stays and a tap acknowledges again.
    const QString id = leave->leaveID().value_or(QString());
    if (m_acknowledging.contains(id))
        return;
    auto handler = std::make_shared<SPWReadLeaveHandler>();
    handler->setupReadLeave(SPWSession::sharedInstance()->uid(), leave->leaveID());
    // The id is marked before sending and cleared in the answered callback, so a later tap can
    // send again.
    m_acknowledging.insert(id);
    spw_send(this, handler,
             {.answered = [this, id] { m_acknowledging.remove(id); },
              .success =
                  [this, leave](const QVariant&) {
                      // Marking the shared leave read and reloading updates the star and the
                      // button without fetching the list again.
                      leave->setIsRead(QStringLiteral("1"));
                      m_tableView->reloadData();
                  },
              .leavesWhenRemovedFromClass = true});
}
