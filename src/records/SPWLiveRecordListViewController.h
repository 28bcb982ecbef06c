#pragma once

#include "records/SPWLiveRecordDays.h"
#include "records/SPWLiveRecordPageViewController.h"

#include <QList>
#include <memory>

class SPWLiveRecord;

// The parent's view of the current child's day: the records of the day chosen on the week strip
// with their values, and the recipes of the meals. A day without records shows the eight kinds
// in display order with no values. Rows take no taps.
class SPWLiveRecordListViewController : public SPWLiveRecordPageViewController {
    Q_OBJECT
public:
    using Records = QList<std::shared_ptr<SPWLiveRecord>>;

    explicit SPWLiveRecordListViewController(QObject* parent = nullptr);

    // The records shown per day ("yyyy.MM.dd").
    const SPWLiveRecordDays<Records>& liveRecord() const { return m_liveRecord; }
    // The rows of currentDate: none before its first reply.
    Records shownRecords() const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void loadDay(const QDateTime& date) override;

private:
    SPWLiveRecordDays<Records> m_liveRecord;
};
