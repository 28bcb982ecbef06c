#pragma once

#include "family/SPWParentAuditCellDelegate.h"
#include "family/SPWParentHomeRows.h"
#include "platform/ui/TableViewController.h"
#include "records/SPWGrowRecordCellDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <memory>

class BarButtonItem;
class ImageView;
class RefreshControl;
class SPWBroadcastButton;
struct SPWArtworkList;
class SPWGrowRecord;
class SPWGrowRecordCell;
class SPWLiveRecord;

// The parent's home, root of the parent's navigation: the current child (header over its
// blurred picture, with the class's teachers), today's three meals, the action row (leave,
// timetable, school bus, rating) and the first two growth posts. While the family member or the
// child awaits approval, or after a rejection, one notice row replaces everything below the
// header; a parent without children sees the way to the invitation code instead. The broadcast
// button is the left bar item, the parent's centre the right one.
//
// Every appearance refreshes the user with the tag "parentVerify"; the refresh's
// "updateTeacherAndParendInfo" reloads the child part through a chain of requests whose every
// reply is dropped once the screen is gone. What the rows are is SPWParentHomeRows' decision.
class SPWParentHomeViewController : public TableViewController,
                                    public SPWGrowRecordCellDelegate,
                                    public SPWParentAuditCellDelegate {
    Q_OBJECT
    // Push routing hands the family list the child of the screen on top.
    Q_PROPERTY(QJsonObject childInfo READ childInfo)
public:
    // Every face and picture the bar and the rows draw, as their cells list them.
    static SPWArtworkList artwork();
    // The faces of the first rows, all at once, loaded ahead while a reply travels.
    static void loadFaces();
    // The artwork of the first frame, rendered ahead on workers while the login travels.
    static void prepareArtwork();
    static constexpr int GrowRecordPageCount = 2;

    explicit SPWParentHomeViewController(QObject* parent = nullptr);
    ~SPWParentHomeViewController() override;

    QJsonObject childInfo() const { return m_childInfo; }
    std::optional<bool> isAudit() const { return m_isAudit; }
    const QList<std::shared_ptr<SPWLiveRecord>>& liveRecordList() const { return m_liveRecordList; }
    const QList<std::shared_ptr<SPWGrowRecord>>& growRecordList() const { return m_growRecordList; }
    // The page as last drawn.
    const SPWParentHomeRows::Page& page() const { return m_page; }
    SPWBroadcastButton* broadcastButton() const;
    BarButtonItem* centerItem() const;
    // Nullptr until a parent without children was first seen.
    QWidget* emptyView() const { return m_emptyView; }
    ImageView* backImage() const;

    // Reloads the child part.
    void Refresh();
    // Refreshes the logged-in user; its success reloads the child part.
    void UpdateUserInfo();
    // Asks for the first page of broadcasts to light the button's dot.
    void getMessagelist();
    // A tap on a button of the action row.
    void performAction(SPWParentHomeRows::Action action);

    void showBroadcast();
    void bindChildAction();
    void ChangeIdentify();
    void ChildAgainAssociatedClass() override;
    void CheckBigImage(const QUrl& imageUrl) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    qreal heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void observeUserRefresh();
    void loadNextFaces();
    void getChildList();
    void getChildInfo();
    void getChildStatus();
    void getLiveRecord();
    void getGrowRecord();
    void askForTheDay();
    void childInfoAnswered(const QString& askedBy);
    void reload();
    void doneWithView();
    void SetBackgroundImageView();
    void ShowTableView();
    void showEmptyView();
    void buildEmptyView();
    void scrollViewDidScroll();
    void showTeacher(int index);
    // The child the requests name: the user's current child, else the child shown.
    std::optional<QString> currentChildId();
    QString uid() const;

    QJsonObject m_childInfo;
    std::optional<bool> m_isAudit;
    // The child list was asked for in the refresh under way.
    bool m_childListAsked = false;
    // Requests out whose answer decides the approval (review state, child list).
    int m_verdictsOut = 0;
    // The child whose meals and posts the refresh under way has asked for.
    std::optional<QString> m_dayAskedFor;
    // How many of the two parts of the first rows' faces are loaded (loadNextFaces()).
    int m_facesLoaded = 0;
    // The user refresh sent before the page was built, which stands for the first appearance's.
    bool m_earlyUserRefresh = false;
    QList<std::shared_ptr<SPWLiveRecord>> m_liveRecordList;
    QList<std::shared_ptr<SPWGrowRecord>> m_growRecordList;
    QHash<const SPWGrowRecord*, qreal> m_growHeights;
    SPWParentHomeRows::Page m_page;

    QPointer<SPWBroadcastButton> m_broadcastButton;
    QPointer<BarButtonItem> m_centerItem;
    QPointer<RefreshControl> m_refreshControl;
    QPointer<SPWGrowRecordCell> m_growRecordCell;
    QPointer<ImageView> m_pBackImage;
    QPointer<QWidget> m_emptyView;
};
