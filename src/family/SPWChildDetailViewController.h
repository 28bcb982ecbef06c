#pragma once

#include "common/SPWPaging.h"
#include "family/SPWChildDetailControls.h"
#include "platform/foundation/JsonModel.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "records/SPWAddGrowRecordViewControllerDelegate.h"
#include "records/SPWGrowRecordCellDelegate.h"
#include "widgets/SPWChooseTimeFilterViewDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <memory>

class BarButtonItem;
class Button;
class RefreshControl;
class SPWChooseTimeFilterView;
class SPWGrowRecord;
class SPWGrowRecordCell;
class SPWLeaveInfo;
class TableView;
class ZVCheckBigImageView;

// One child of a class as a teacher or the director sees it: the head row (avatar, name,
// birthday, food restrictions, gender), the latest leave request, and the child's growth posts,
// twenty at a time, filtered by month on demand. A teacher approves or rejects a child waiting
// to enter the class ("审核"), removes a child in class (the bar's more button) and posts for it.
// Which of these controls show is SPWChildDetailControls of the child's status and the viewer.
//
// Every appearance and every pull starts over: child info, then its latest leave and status,
// and the first page of posts. Replies a newer start (or a decision taken here) has overtaken
// are dropped.
class SPWChildDetailViewController : public ViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public SPWGrowRecordCellDelegate,
                                     public SPWAddGrowRecordViewControllerDelegate,
                                     public SPWChooseTimeFilterViewDelegate {
    Q_OBJECT
public:
    static constexpr int HeadRow = 0;
    static constexpr int LeaveRow = 1;
    static constexpr int GrowHeadRow = 2;
    static constexpr int FirstPostRow = 3;

    explicit SPWChildDetailViewController(QObject* parent = nullptr);
    ~SPWChildDetailViewController() override;

    OptionalString childId() const { return m_childId; }
    void setChildId(const OptionalString& childId) { m_childId = childId; }

    const QJsonObject& childInfo() const { return m_childInfo; }
    const QJsonObject& childStatus() const { return m_childStatus; }
    // "reviewState" of the child status as an integer; 0 until it is known.
    qint64 reviewState() const;
    std::shared_ptr<SPWLeaveInfo> leaveInfo() const { return m_leaveInfo; }
    const QList<std::shared_ptr<SPWGrowRecord>>& growRecordList() const { return m_growRecordList; }
    qint64 page() const { return m_paging.page(); }
    // The month filter as sent: "%.0f" of the month's first moment, empty for all posts.
    QString filter() const { return m_paging.filter(); }
    // What the viewer may do with the child now.
    SPWChildDetailControls controls() const;

    TableView* tableView() const { return m_tableView; }
    Button* postRecordButton() const { return m_postRecordButton; }
    Button* timeSequenceButton() const { return m_timeSequenceButton; }
    BarButtonItem* moreBarButton() const { return m_moreBarButton; }
    SPWChooseTimeFilterView* timeFilterView() const;
    QWidget* emptyView() const { return m_emptyView; }
    RefreshControl* refreshControl() const { return m_refreshControl; }

    void Refresh();
    // "审核": approve (3) or reject (4) in an action sheet.
    void reviewChild();
    // The more button: remove the child (2) after the sheet's "删除".
    void deleteChild();
    void reviewChildWithState(int state);
    // An approval shows the child in class; a rejection or a removal closes the screen.
    void decided(int state);
    void postGrowRecordAction();
    void Screening();

    // The table.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void willDisplayCell(TableView* tableView, TableViewCell* cell,
                         const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void CheckBigImage(const QUrl& imageUrl) override;
    void PostSuccess() override;
    void CloseDate() override;
    void RecordDate(double seconds) override;
    void ShowAllRecord() override;

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void getChildInfo();
    void getLatestLeave(quint64 generation);
    void getChildStatus(quint64 generation);
    void startPosts(const QString& filter);
    void getGrowRecord(const SPWPaging::Stamp& stamp);
    void showEmptyView();
    // Shows the controls of the child's status, then reloads the rows.
    void reloadData();
    void layoutPage();
    void keepRowsClearOfButtons();
    OptionalString classId() const;

    OptionalString m_childId;
    QJsonObject m_childInfo;
    QJsonObject m_childStatus;
    std::shared_ptr<SPWLeaveInfo> m_leaveInfo;
    QList<std::shared_ptr<SPWGrowRecord>> m_growRecordList;
    // The server said the child has no post: until then (and after a failure) the no-post row
    // says nothing, since posts may well exist.
    bool m_noPosts = false;
    QHash<const SPWGrowRecord*, qreal> m_heights;
    SPWPaging m_paging;
    // Bumped by each start over: replies of an older one are dropped.
    quint64 m_infoGeneration = 0;
    // Bumped also by an approval here, which no older status reply may undo.
    quint64 m_statusGeneration = 0;
    bool m_deciding = false;

    TableView* m_tableView = nullptr;
    SPWGrowRecordCell* m_growRecordCell = nullptr;
    Button* m_postRecordButton = nullptr;
    Button* m_timeSequenceButton = nullptr;
    BarButtonItem* m_moreBarButton = nullptr;
    RefreshControl* m_refreshControl = nullptr;
    QWidget* m_emptyView = nullptr;
    // On the window; deleted with the screen.
    QPointer<SPWChooseTimeFilterView> m_timeFilterView;
    QPointer<ZVCheckBigImageView> m_bigImageView;
};

STORYBOARD_ROW(SPWChildDetailViewController);
