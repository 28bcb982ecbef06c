/*
 * Shows one row per life-record kind from a local list of empty records, each filled with that
 * kind's figures for the current day and its recipe. Figures are fetched on every appearance and
 * whenever loadDay runs, and stored under the day's key with a stamp taken before the request.
 * statistics reads the array stored for the current day and picks the kind's entry from it. A
 * tapped row sends its index path through the segue, and prepareForSegue hands the matching record
 * and the current date to the entry screen.
 */
#include "records/SPWTeacherLiveRecordViewController.h"

#include "common/SPWTools.h"
#include "models/SPWLiveRecord.h"
#include "models/SPWSession.h"
#include "models/handlers/SPWGetClassStatisticsHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/ui/TableView.h"
#include "records/SPWAddLiveRecordViewController.h"
#include "records/SPWLiveRecordListCell.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWWeekView.h"

SPWTeacherLiveRecordViewController::SPWTeacherLiveRecordViewController(QObject* parent)
    : SPWLiveRecordPageViewController(parent) {
}

void SPWTeacherLiveRecordViewController::viewDidLoad() {
    SPWLiveRecordPageViewController::viewDidLoad();
    // Starts from the week view's date so the loadDay in viewWillAppear asks for the day it shows.
    setCurrentDate(weekView()->currentDate());
    // The rows come from this local list; the server only supplies figures per kind.
    m_liveRecord = SPWLiveRecord::localLiveRecord();
    loadCookBook();
}

void SPWTeacherLiveRecordViewController::viewWillAppear(bool animated) {
    SPWLiveRecordPageViewController::viewWillAppear(animated);
    loadDay(currentDate());
}

void SPWTeacherLiveRecordViewController::loadDay(const QDateTime& date) {
    const auto user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWGetClassStatisticsHandler>();
    // Without a logged-in user the class ID is nullopt and the request is still sent.
    handler->setupGetLiveRecords(user ? user->classID() : std::nullopt, date);
    const QString day = dayKey(date);
    // Taken before sending and given back with the reply, so store can weigh the reply against
    // requests made since.
    const auto stamp = m_countData.stamp();
    spw_send(this, handler,
             {.success =
                  [this, day, stamp](const QVariant& result) {
                      m_countData.store(
                          day, stamp,
                          resultAs<QJsonArray>(result, std::nullopt).value_or(QJsonArray()));
                      tableView()->reloadData();
                  },
              .failure =
                  [this](const Error& error) {
                      spw_showToastMessage(error.localizedDescription(), this);
                      // Reloaded on failure too, so rows show whatever is stored for the day.
                      tableView()->reloadData();
                  },
              .showsProgress = false});
}

std::optional<QJsonObject> SPWTeacherLiveRecordViewController::statistics(int kind) const {
    const auto figures = m_countData.value(dayKey(currentDate()));
    // Nothing stored under the current day's key gives no figures for any kind.
    if (!figures)
        return std::nullopt;
    for (const QJsonValue& item : *figures) {
        const QJsonObject entry = item.toObject();
        const QJsonValue type = entry.value(QStringLiteral("type"));
        // The kind as a number: 4 and "4" both name breakfast.
        if (!type.isUndefined() && Values::integerValue(type) == kind)
            return entry;
    }
    return std::nullopt;
}

int SPWTeacherLiveRecordViewController::numberOfRows(TableView*, int) {
    return int(m_liveRecord.size());
}

TableViewCell* SPWTeacherLiveRecordViewController::cellForRow(TableView*,
                                                              const IndexPath& indexPath) {
    SPWLiveRecordListCell* cell = dequeueCell();
    const auto& record = m_liveRecord.at(indexPath.row);
    cell->updateCellWithLiveRecord(record);
    cell->updateStatistics(statistics(record->kind()));
    cell->updateRecipe(recipe(record->kind()));
    return cell;
}

void SPWTeacherLiveRecordViewController::didSelectRow(TableView* tableView,
                                                      const IndexPath& indexPath) {
    tableView->deselectRow(indexPath, true);
    // Days ahead have nothing to enter yet.
    if (SPWTools::compareWithToday(currentDate()) == SPWTools::ComparisonResult::OrderedDescending)
        return;
    // The index path travels as the sender, and prepareForSegue reads its row back.
    performSegue(QStringLiteral("SPWAddLiveRecordSegue"), QVariant::fromValue(indexPath));
}

void SPWTeacherLiveRecordViewController::prepareForSegue(const StoryboardSegue& segue,
                                                         const QVariant& sender) {
    if (segue.identifier() != QLatin1String("SPWAddLiveRecordSegue"))
        return;
    auto* entry = qobject_cast<SPWAddLiveRecordViewController*>(segue.destination());
    if (!entry || !sender.canConvert<IndexPath>())
        return;
    const int row = sender.value<IndexPath>().row;
    // A row outside the records leaves the entry screen without a record.
    if (row < 0 || row >= m_liveRecord.size())
        return;
    entry->setLiveRecord(m_liveRecord.at(row));
    // The entry gets the screen's current date, not today, so an earlier day can be filled in.
    entry->setDate(currentDate());
}
