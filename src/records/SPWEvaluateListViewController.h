#pragma once

#include "common/SPWPaging.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "records/SPWReviewPages.h"
#include "widgets/SPWChooseMonthView.h"
#include "widgets/SPWSortTitleViewDelegate.h"

#include "widgets/SPWEmptyListView.h"
#include <QDateTime>

#include <QPointer>
#include <memory>

class SPWReview;
class SPWSortTitleView;
class TableView;

// The director's list of the whole school's reviews for one month, a page at a time, sorted by
// the meal or the bus rating. Each appearance goes back to last month in sort order 2. A review
// without a reply opens the reply screen (its row or its button).
class SPWEvaluateListViewController : public ViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public SPWSortTitleViewDelegate,
                                      public SPWChooseMonthViewDelegate {
    Q_OBJECT
public:
    explicit SPWEvaluateListViewController(QObject* parent = nullptr);
    ~SPWEvaluateListViewController() override;

    // The month before today's (12 in January).
    static int GetLastMonth(const QDateTime& now);
    // The moment sent for last month: (today's day of the month + 1) days before now, a moment
    // on the second-to-last day of the month before.
    static qint64 lastMonthMoment(const QDateTime& now);
    // "1" father, "2" mother, anything else nothing.
    static QString GetCallName(const OptionalString& relation);

    void Refresh();
    void MakeEvaluateRequest();
    void showReplyView(const IndexPath& indexPath);

    const QList<std::shared_ptr<SPWReview>>& dataArr() const { return m_pages->reviews(); }
    qint64 sortCode() const { return m_iSort; }
    qint64 monthMoment() const { return m_iMonth; }
    const SPWPaging& paging() const { return m_pages->paging(); }
    TableView* tableView() const { return m_tableView; }
    SPWSortTitleView* titleBar() const { return m_pTitleBar; }
    SPWChooseMonthView* chooseTimeView() const { return m_pChooseTimeView; }
    SPWEmptyListView* emptyView() const { return m_pages->emptyView(); }

    // The sort bar and the month picker.
    void SortBy(qint64 sortBy) override;
    void ShowChoosePickerView() override;
    void CloseDate() override;
    void RecordMonth(int month, int time) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Keeps the bar and the table on the page as the navigation sizes it.
    void viewDidLayoutSubviews() override;

private:
    // Back to the first page of the kept sort code and month; a page still on its way for
    // another order or month is dropped when it comes.
    void startOver();
    void layoutPage();

    SPWReviewPages* m_pages = nullptr;
    qint64 m_iSort = 2;
    qint64 m_iMonth = 0;
    TableView* m_tableView = nullptr;
    SPWSortTitleView* m_pTitleBar = nullptr;
    // Lives on the window, so it is deleted with this screen.
    QPointer<SPWChooseMonthView> m_pChooseTimeView;
};
