#pragma once

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QDateTime>
#include <QPointer>

class SPWLiveRecordListCell;
class SPWWeekView;
class TableView;

// The page both life-record overviews share: a week strip over a table of the day's kinds,
// drawn with SPWLiveRecordListCell, and the school's recipes of the chosen day. A day chosen on
// the strip (a day tapped, or the week moved with the same weekday) becomes currentDate and is
// loaded with its cookbook; what each overview loads for a day is its own.
class SPWLiveRecordPageViewController : public ViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr qreal WeekViewHeight = 50;

    SPWWeekView* weekView();
    TableView* tableView();
    // The chosen day (a moment within it).
    QDateTime currentDate() const { return m_currentDate; }

    // The day as the per-day data is filed: "yyyy.MM.dd".
    static QString dayKey(const QDateTime& date);

    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    explicit SPWLiveRecordPageViewController(QObject* parent = nullptr);

    QWidget* createView() override;
    // Sets up the table and the strip; subclasses then choose their first day.
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void setCurrentDate(const QDateTime& date) { m_currentDate = date; }
    // The records (or figures) of a day, filed under that day when they come.
    virtual void loadDay(const QDateTime& date) = 0;
    // The cookbook of currentDate; when it comes the table is drawn again.
    void loadCookBook();
    // The recipe of a meal kind on currentDate; empty for the other kinds or an unknown day.
    QString recipe(int kind) const;
    SPWLiveRecordListCell* dequeueCell();

private:
    // The table fills the page below the strip.
    void fitTable();

    QPointer<SPWWeekView> m_weekView;
    QPointer<TableView> m_tableView;
    QDateTime m_currentDate;
};
