#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewController.h"

class SPWLeavePages;

// A child's leave history for the parent, with the teacher's read state of each request. Opened
// without a child it shows the current child's. Loaded once; a tap opens the detail.
class SPWLeaveRecordViewController : public TableViewController {
    Q_OBJECT
public:
    explicit SPWLeaveRecordViewController(QObject* parent = nullptr);

    OptionalString childId() const { return m_childId; }
    void setChildId(const OptionalString& childId) { m_childId = childId; }

    SPWLeavePages* pages() const { return m_pages; }

    void getLeaveRecord();
    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    OptionalString m_childId;
    SPWLeavePages* m_pages = nullptr;
};

STORYBOARD_ROW(SPWLeaveRecordViewController);
