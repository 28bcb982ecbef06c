#pragma once

#include "common/SPWPaging.h"
#include "platform/ui/TableViewController.h"
#include "records/SPWGrowRecordCellDelegate.h"
#include "widgets/SPWChooseTimeFilterViewDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <memory>

class Button;
class RefreshControl;
class SPWChooseTimeFilterView;
class SPWEmptyListView;
class SPWGrowRecord;
class SPWGrowRecordCell;

// The growth posts of the parent's current child, newest first, twenty at a time with more as
// the list scrolls, filtered by month on demand and refreshed by pulling down. Two round buttons
// float at the lower right over the window: the post button (for the child's main parents only)
// opens the composer, the other the month filter.
//
// Paging goes through SPWPaging: a reply that is no longer current (the list reloaded, the filter
// changed) is dropped. Closing the month panel without a choice keeps the filter, so the next
// page never appends unfiltered posts to filtered ones.
class SPWGrowRecordListViewController : public TableViewController,
                                        public SPWGrowRecordCellDelegate,
                                        public SPWChooseTimeFilterViewDelegate {
    Q_OBJECT
    // Read by name where the kind of screen is not known (push routing).
    Q_PROPERTY(QJsonObject childInfo READ childInfo WRITE setChildInfo)
public:
    static constexpr int PageCount = int(SPWPaging::PageSize);

    explicit SPWGrowRecordListViewController(QObject* parent = nullptr);
    ~SPWGrowRecordListViewController() override;

    // The child info of the current child; read for "parentId" and "relation".
    QJsonObject childInfo() const { return m_childInfo; }
    void setChildInfo(const QJsonObject& childInfo) { m_childInfo = childInfo; }

    // The post button; nullptr for anyone but the child's main parents.
    Button* postGrowButton() const;
    Button* timeFilterButton() const;
    SPWChooseTimeFilterView* timeFilterView() const;
    RefreshControl* refreshControl() const { return m_refreshControl; }
    SPWEmptyListView* emptyView() const { return m_emptyView; }
    const QList<std::shared_ptr<SPWGrowRecord>>& growRecordList() const { return m_growRecordList; }
    qint64 page() const { return m_paging.page(); }
    // The month filter as sent, "%.0f" of the month's first moment; empty for none.
    QString filter() const { return m_paging.filter(); }

    // Whether the user may post for the child: its first parent, a father or a mother.
    static bool isMainParent(const QJsonObject& childInfo, const QString& uid);

    // The table.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;

    // A post's picture over the whole screen.
    void CheckBigImage(const QUrl& imageUrl) override;

    // The month panel.
    void CloseDate() override;
    void RecordDate(double seconds) override;
    void ShowAllRecord() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Page 0 again with the filter given (empty: all posts).
    void startOver(const QString& filter);
    void getGrowRecord(const SPWPaging::Stamp& stamp);
    void showFloatingButtons(bool shown);
    void showEmptyView();

    QJsonObject m_childInfo;
    SPWPaging m_paging;
    QList<std::shared_ptr<SPWGrowRecord>> m_growRecordList;
    // Heights by post: the width never changes, so a post is measured once.
    QHash<const SPWGrowRecord*, qreal> m_heights;
    SPWGrowRecordCell* m_growRecordCell = nullptr;
    QPointer<Button> m_postGrowButton;
    QPointer<Button> m_timeFilterButton;
    QPointer<SPWChooseTimeFilterView> m_timeFilterView;
    RefreshControl* m_refreshControl = nullptr;
    SPWEmptyListView* m_emptyView = nullptr;
};
