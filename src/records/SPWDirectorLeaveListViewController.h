#pragma once

#include "common/SPWPaging.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "records/SPWTodayLeaveGroups.h"
#include "widgets/SPWChooseDateViewDelegate.h"
#include "widgets/SPWSortTitleViewDelegate.h"

#include <QPointer>
#include <QSet>

class SPWButton;
class SPWChooseDateView;
class SPWEmptyListView;
class SPWSortTitleView;
class TableView;

// The director's list of the whole school's leave on one day (today at first, or a day picked
// in the date panel), grouped by class or by kind as the sort bar asks, with the counts of the
// whole school on top. Groups start closed; a tap on a header opens or closes it; a row opens
// the request's detail.
//
// The counts must cover the whole day, so every page is fetched (until a short one comes)
// before the rows are grouped and counted. A new sort or day starts over and drops pages still
// on their way for the old one.
class SPWDirectorLeaveListViewController : public ViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate,
                                           public SPWSortTitleViewDelegate,
                                           public SPWChooseDateViewDelegate {
    Q_OBJECT
public:
    // A day has at most this many pages; a server that never ends a day stops here.
    static constexpr int MaximumPages = 100;

    explicit SPWDirectorLeaveListViewController(QObject* parent = nullptr);
    ~SPWDirectorLeaveListViewController() override;

    qint64 sortCode() const { return m_iSort; }
    // The moment sent as "date".
    qint64 selectedDate() const { return m_pSelectDate; }
    const SPWTodayLeaveGroups::Leaves& requestData() const { return m_arrReqeustData; }
    const QList<SPWTodayLeaveGroups::Leaves>& groups() const { return m_arrDealedData; }
    bool isGroupOpen(int group) const { return m_arrOpenGroups.contains(group); }

    TableView* tableView() const { return m_tableView; }
    SPWSortTitleView* titleBar() const { return m_pTitleBar; }
    SPWChooseDateView* chooseDateView() const;
    SPWButton* totalNum() const { return m_pTotalNum; }
    SPWButton* sickLeaveNum() const { return m_pSickLeaveNum; }
    SPWButton* feverNum() const { return m_pFeverNum; }
    SPWEmptyListView* emptyView() const;

    // Opens a closed group, closes an open one.
    void UpdateTableWithSection(int section);

    // The sort bar and the date panel.
    void SortBy(qint64 sortBy) override;
    void ShowChoosePickerView() override;
    void CloseDate() override;
    void RecordDate(const QString& date, const QString& day) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForHeader(TableView* tableView, int section) override;
    qreal heightForFooter(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didTapHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Back to page 1 of the kept sort and day. A new sort or day also forgets what was shown
    // and which groups were open; a reload of the same keeps both until the new day is whole.
    void startOver(bool newFilter);
    void MakeLeaveListRequest();
    void BreakDataToGroup();
    void showEmptyView();
    void showCounts(const SPWTodayLeaveGroups::Counts& counts);
    void layoutPage();

    qint64 m_iSort = 2;
    qint64 m_pSelectDate = 0;
    SPWPaging m_paging;
    // The pages of the day in progress; they replace the rows once the last one has come.
    SPWTodayLeaveGroups::Leaves m_arrLoading;
    SPWTodayLeaveGroups::Leaves m_arrReqeustData;
    QList<SPWTodayLeaveGroups::Leaves> m_arrDealedData;
    QSet<int> m_arrOpenGroups;

    QWidget* m_topBlock = nullptr;
    SPWSortTitleView* m_pTitleBar = nullptr;
    SPWButton* m_pTotalNum = nullptr;
    SPWButton* m_pSickLeaveNum = nullptr;
    SPWButton* m_pFeverNum = nullptr;
    QList<QWidget*> m_separators;
    TableView* m_tableView = nullptr;
    // On the window, above the navigation; deleted with the screen.
    QPointer<SPWChooseDateView> m_pChooseDateView;
    QPointer<SPWEmptyListView> m_emptyView;
};
