#pragma once

#include "platform/foundation/JsonModel.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QSet>
#include <memory>

class SPWLeaveInfo;
class SPWLeavePages;
class TableView;

// Every leave request of one class, for its teacher and for a director looking at the class.
// A row shows the child, an unread star, the fever mark, the kind, length and sending day; a
// teacher acknowledges an unread request with the row's know button (a director never sees it).
// A tap opens the request's detail. The list starts over each time it comes into view, so a
// return from the detail shows the server's read states.
class SPWLeaveListViewController : public ViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    explicit SPWLeaveListViewController(QObject* parent = nullptr);

    OptionalString classId() const { return m_classId; }
    void setClassId(const OptionalString& classId) { m_classId = classId; }

    TableView* tableView() const { return m_tableView; }
    SPWLeavePages* pages() const { return m_pages; }

    void getLeaveRecord();
    // Acknowledges one leave from its row; one request per leave at a time.
    void updateLeaveStatus(const std::shared_ptr<SPWLeaveInfo>& leave);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    OptionalString m_classId;
    TableView* m_tableView = nullptr;
    SPWLeavePages* m_pages = nullptr;
    QSet<QString> m_acknowledging;
};

STORYBOARD_ROW(SPWLeaveListViewController);
