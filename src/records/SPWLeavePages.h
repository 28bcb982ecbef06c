#pragma once

#include "common/SPWPaging.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class SPWEmptyListView;
class SPWLeaveInfo;
class SPWLeaveRecordHandler;
class TableView;
class ViewController;

// The loading the two leave lists share: twenty requests a page with more as the last row shows,
// the progress only while the list is empty, a toast on failure (the rows stay, the same page is
// asked again next time), the empty view "暂无请假记录" while there are none. Replies the list
// has moved past are dropped. Lives as long as its screen, on the main thread.
class SPWLeavePages : public QObject {
    Q_OBJECT
public:
    // Sets up the request of one page: the class's or the child's.
    using Setup = std::function<void(SPWLeaveRecordHandler& handler, qint64 page)>;

    SPWLeavePages(ViewController* screen, TableView* table, Setup setup);

    const QList<std::shared_ptr<SPWLeaveInfo>>& leaveRecordList() const { return m_list; }
    std::shared_ptr<SPWLeaveInfo> leave(int row) const { return m_list.value(row); }
    qint64 page() const { return m_paging.page(); }
    SPWEmptyListView* emptyView() const { return m_emptyView; }

    // Empties the list and asks for the first page.
    void startOver();
    // A row is about to show: the last one asks for the next page.
    void willDisplay(int row);
    void showEmptyView();

private:
    void getLeaveRecord(const SPWPaging::Stamp& stamp);

    QPointer<ViewController> m_screen;
    QPointer<TableView> m_table;
    Setup m_setup;
    SPWPaging m_paging;
    QList<std::shared_ptr<SPWLeaveInfo>> m_list;
    SPWEmptyListView* m_emptyView = nullptr;
};
