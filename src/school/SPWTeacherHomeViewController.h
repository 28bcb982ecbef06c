#pragma once

#include "school/SPWClassGridViewController.h"
#include "widgets/SPWArtworkList.h"

#include <QPointer>
#include <memory>

class BarButtonItem;
class RefreshControl;
class SPWBroadcastButton;
class SPWTeacherHomeViewModel;

// The home of a logged-in teacher, root of the teacher's navigation: a header about the class
// (name, teachers, birthdays, today's leave with its red mark, the two posting actions, and the
// count of children present or, for an empty class, the invitation block) above a grid of the
// children. A teacher without a class, or one the director has not approved yet, sees a notice
// with the way forward instead. The broadcast button on the left of the bar gets its red dot
// from the first page of broadcasts; the right item opens the teacher's centre.
//
// Every appearance, pull and "updateTeacherAndParendInfo" decides afresh which of the three
// states applies, from the stored user; the class and the header come from
// SPWTeacherHomeViewModel after each successful load.
class SPWTeacherHomeViewController : public SPWClassGridViewController {
    Q_OBJECT
public:
    // The faces and pictures of the bar, the class header and the grid's tiles.
    static SPWArtworkList artwork();
    // The faces of the class header and the grid, loaded ahead while a reply travels.
    static void loadFaces();
    // The artwork of the first frame, rendered ahead on workers while the login travels.
    static void prepareArtwork();
    static constexpr QLatin1StringView CellIdentifier{"SPWChildAvatarCellIdentifier"};

    explicit SPWTeacherHomeViewController(QObject* parent = nullptr);
    ~SPWTeacherHomeViewController() override;

    SPWTeacherHomeViewModel* viewModel() const { return m_viewModel.get(); }
    // The notice shown instead of the grid; nullptr until first needed.
    QWidget* emptyView() const;
    // The leave row's mark of requests not yet looked at.
    QWidget* redDotView() const;
    SPWBroadcastButton* broadcastButton() const;
    BarButtonItem* centerItem() const;

    // Decides the state from the stored user and loads the class when there is one.
    void refresh();
    // Asks for the first page of broadcasts to light the broadcast button's dot.
    void loadMessageList();

    // The header (SPWTeacherClassHeader), built anew from the view model.
    void setupClassHeader();

    // What the header's controls do.
    void showTeacherView(int index);
    void showBirthdayView();
    void showLeaveListView();
    void showPostLiveRecordView();
    void showPostGrowRecordView();
    void showInvitationView();

    // CollectionViewDataSource / CollectionViewDelegate
    int numberOfItems(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItem(CollectionView* collectionView,
                                    const IndexPath& indexPath) override;
    void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;

    void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) override;

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void layoutPage() override;

private:
    enum class Notice { NoClass, AwaitingApproval };

    // What the stored user lets the home show: a notice, or the class (none).
    std::optional<Notice> noticeForUser() const;
    void loadClass();
    void sendClassRequest();
    void classLoaded(const std::optional<QString>& message);
    void showNotice(Notice notice);
    void buildNoClassNotice(QWidget* container);
    void buildAwaitingNotice(QWidget* container);
    void refreshUser();
    void takeHeaderOff();
    void openMessageList();
    void endRefreshing();
    // The graduated class answers class-bound actions with an alert; true when it did.
    bool refusedForGraduation();

    std::shared_ptr<SPWTeacherHomeViewModel> m_viewModel;
    QPointer<RefreshControl> m_refreshControl;
    QPointer<QWidget> m_emptyView;
    QPointer<QWidget> m_pRedDotView;
    QPointer<SPWBroadcastButton> m_broadcastButton;
    QPointer<BarButtonItem> m_centerItem;
    // The class request sent before the page was built, which the first load waits for.
    bool m_earlyClassRequest = false;
};
