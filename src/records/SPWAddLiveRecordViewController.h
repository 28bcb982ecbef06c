#pragma once

#include "platform/ui/TableViewController.h"
#include "records/SPWLiveRecordEntryList.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class SPWLiveRecord;
class SPWLiveRecordSectionView;

// The teacher's entry of one life-record kind for every child of the class on one day, one row
// per child with the kind's input cell. Only today can be entered: another day shows what is
// stored, takes no touches and has no finish button. The finish button sends every value of
// the kind in one post and returns to the overview.
class SPWAddLiveRecordViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWAddLiveRecordViewController(QObject* parent = nullptr);

    // The kind to enter (its type and typeString are read); set by the opener.
    std::shared_ptr<SPWLiveRecord> liveRecord() const { return m_liveRecord; }
    void setLiveRecord(std::shared_ptr<SPWLiveRecord> liveRecord);
    // A moment within the day to enter; set by the opener.
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }

    // Decided when the view loads: the day is today.
    bool editable() const { return m_editable; }
    const QJsonArray& childList() const { return m_values.childList(); }
    // The entry list, one entry per child in class order.
    const SPWLiveRecordEntryList& values() const { return m_values; }

    // The reuse identifier of a kind's input cell.
    static QString cellIdentifier(int kind);

    // Action of the right bar button.
    void finishAction();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    int kind() const;
    void loadClass();
    void loadDayValues();

    std::shared_ptr<SPWLiveRecord> m_liveRecord;
    QDateTime m_date;
    bool m_editable = false;
    SPWLiveRecordEntryList m_values;
    QPointer<SPWLiveRecordSectionView> m_header;
};
