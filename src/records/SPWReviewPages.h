#pragma once

#include "common/SPWPaging.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class SPWBaseHandler;
class SPWEmptyListView;
class SPWReview;
class TableView;
class ViewController;

// The loading every monthly-review list shares: twenty reviews a page with more as the last row
// shows, a toast on failure (the rows stay, the same page is asked again next time), the empty
// view "暂无评价记录" over the table while there are none. A first page clears the rows; replies
// the list has moved past are dropped. Lives as long as its screen, on the main thread.
class SPWReviewPages : public QObject {
    Q_OBJECT
public:
    // The request of one page, or none when the viewer has nothing to ask for.
    using Request = std::function<std::shared_ptr<SPWBaseHandler>(qint64 page)>;
    // Whether the progress shows for every page or only while the list is empty.
    enum class Progress { EveryPage, WhileEmpty };

    SPWReviewPages(ViewController* screen, qint64 firstPage, Progress progress, Request request);

    // The table the pages fill and the empty view covers, once the screen has built it.
    void setTable(TableView* table);

    const QList<std::shared_ptr<SPWReview>>& reviews() const { return m_reviews; }
    // Whether any page has come yet.
    bool hasArrived() const { return m_arrived; }
    const SPWPaging& paging() const { return m_paging; }
    SPWEmptyListView* emptyView() const { return m_emptyView; }

    // Asks for the next page, unless one is on its way or none is left.
    void loadNextPage();
    // Back to the first page of this filter; a page still on its way for another is dropped.
    void startOver(const QString& filter);
    // A row is about to show: the last one asks for the next page.
    void willDisplay(int row);
    // Puts a showing empty view over the table again, after the table moved.
    void coverAgain();

private:
    void showEmptyView();

    QPointer<ViewController> m_screen;
    QPointer<TableView> m_table;
    Progress m_progress;
    Request m_request;
    SPWPaging m_paging;
    QList<std::shared_ptr<SPWReview>> m_reviews;
    bool m_arrived = false;
    QPointer<SPWEmptyListView> m_emptyView;
};
