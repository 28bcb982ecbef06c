/*
 * Loads the current child's records for one day and serves them as table rows. viewDidLoad starts
 * on today and fetches that day and the cookbook; later days arrive through the base class's week
 * strip, which calls loadDay. Each reply is filed under its day with the stamp taken when it was
 * sent. Rows are always read from the entry for currentDate, so a reply for another day fills its
 * own slot without changing the rows shown.
 */
#include "records/SPWLiveRecordListViewController.h"

#include "models/SPWLiveRecord.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGetChildLiveRecordHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/TableView.h"
#include "records/SPWLiveRecordListCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"

SPWLiveRecordListViewController::SPWLiveRecordListViewController(QObject* parent)
    : SPWLiveRecordPageViewController(parent) {
}

void SPWLiveRecordListViewController::viewDidLoad() {
    SPWLiveRecordPageViewController::viewDidLoad();
    tableView()->setAllowsSelection(false);
    // The date is set before loading, because loadCookBook and recipe read the base class's
    // current date.
    setCurrentDate(Clock::now());
    loadDay(currentDate());
    loadCookBook();
}

void SPWLiveRecordListViewController::loadDay(const QDateTime& date) {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWGetChildLiveRecordHandler>();
    // Without a logged-in user the request goes out with no child id.
    handler->setupGetLiveRecords(user ? user->nowChildID() : std::nullopt, date);
    const QString day = dayKey(date);
    // The stamp is taken at send time, so a reply's age follows the order the requests went out.
    const auto stamp = m_liveRecord.stamp();
    spw_send(this, handler,
             {.success =
                  [this, day, stamp](const QVariant& result) {
                      // A result that cannot be read as records counts as empty and becomes the
                      // local list.
                      Records records = resultAs<Records>(result, std::nullopt).value_or(Records());
                      // A day without records still lists every kind, without values.
                      if (records.isEmpty())
                          records = SPWLiveRecord::localLiveRecord();
                      // store refuses a reply older than the one filed for its day; the reload
                      // still runs and simply reads the filed value.
                      m_liveRecord.store(day, stamp, records);
                      tableView()->reloadData();
                  },
              .failure =
                  [this](const Error& error) {
                      // A failure files nothing: a day that never answered keeps zero rows.
                      spw_showToastMessage(error.localizedDescription(), this);
                      tableView()->reloadData();
                  },
              .showsProgress = false});
}

SPWLiveRecordListViewController::Records SPWLiveRecordListViewController::shownRecords() const {
    return m_liveRecord.value(dayKey(currentDate())).value_or(Records());
}

int SPWLiveRecordListViewController::numberOfRows(TableView*, int) {
    return int(shownRecords().size());
}

TableViewCell* SPWLiveRecordListViewController::cellForRow(TableView*, const IndexPath& indexPath) {
    const Records records = shownRecords();
    SPWLiveRecordListCell* cell = dequeueCell();
    // A row outside the records gets the dequeued cell unfilled.
    if (indexPath.row < 0 || indexPath.row >= records.size())
        return cell;
    const auto& record = records.at(indexPath.row);
    cell->updateCellWithLiveRecord(record);
    // A null record asks for the recipe of kind 0.
    cell->updateRecipe(recipe(record ? record->kind() : 0));
    return cell;
}
