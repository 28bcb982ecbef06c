#pragma once

#include "records/SPWLiveRecordDays.h"
#include "records/SPWLiveRecordPageViewController.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <optional>

class SPWLiveRecord;

// The teacher's class overview of a day: the eight life-record kinds with how many children of
// the class have a record of each out of how many were counted, and the recipes of the meals.
// The counts of the chosen day are asked for again whenever the screen comes into view, so a
// post just made shows. A tapped kind opens its entry for the day, unless the day lies ahead.
class SPWTeacherLiveRecordViewController : public SPWLiveRecordPageViewController {
    Q_OBJECT
public:
    explicit SPWTeacherLiveRecordViewController(QObject* parent = nullptr);

    // The eight kinds in display order, empty records.
    const QList<std::shared_ptr<SPWLiveRecord>>& liveRecord() const { return m_liveRecord; }
    // The figures per day ("yyyy.MM.dd"): the statistics reply's "data" array.
    const SPWLiveRecordDays<QJsonArray>& countData() const { return m_countData; }
    // The figures of a kind on currentDate: the first element whose "type" is the kind.
    std::optional<QJsonObject> statistics(int kind) const;

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadDay(const QDateTime& date) override;

private:
    QList<std::shared_ptr<SPWLiveRecord>> m_liveRecord;
    SPWLiveRecordDays<QJsonArray> m_countData;
};
