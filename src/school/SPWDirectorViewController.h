#pragma once

#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "school/SPWDirectorHeader.h"

#include <QPointer>
#include <QRectF>
#include <memory>
#include <optional>

class Button;
class ImageView;
class Label;
class RefreshControl;
class SPWBroadcastButton;
class SPWDirectorViewModel;
class SPWSelectPhoto;
class Image;
class TableView;

// What the list's vertical offset does to the top of the home: the coloured strip fades in
// between 72 and 136, the title shows once it is opaque, and pulling the list down stretches the
// school picture so that it stays pinned to the top (its frame in list content coordinates; no
// frame when the offset does not change it).
struct SPWDirectorScrollEffect {
    qreal alpha = 0;
    bool titleShown = false;
    std::optional<QRectF> bannerRect;

    static SPWDirectorScrollEffect at(qreal offset, qreal width);
};

// The home of a director, root of the director's navigation: the school picture with its name,
// today's leave and last month's ratings, the sort bar and, while the school lacks classes or
// teachers, the invitation block, above one card per class. A director without a school sees
// the way to create one. There is no navigation bar: the broadcast button, the title and the
// centre button lie over a strip that fades in as the list scrolls.
class SPWDirectorViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
public:
    // The faces and pictures of the top bar, the header and the class cards.
    static SPWArtworkList artwork();
    // The faces of the header and the class cards, loaded ahead while a reply travels.
    static void loadFaces();
    // The artwork of the first frame, rendered ahead on workers while the login travels.
    static void prepareArtwork();
    static constexpr QLatin1StringView CellIdentifier{"SPWHomeClassCellIdentifier"};
    static constexpr qreal BannerHeight = SPWDirectorHeader::BannerHeight;

    explicit SPWDirectorViewController(QObject* parent = nullptr);
    ~SPWDirectorViewController() override;

    std::shared_ptr<SPWDirectorViewModel> viewModel() const { return m_viewModel; }
    TableView* table() const;
    QWidget* header() const;
    QWidget* navigationBarBG() const;
    ImageView* banner() const;
    QWidget* emptyView() const;
    SPWBroadcastButton* broadcastButton() const;
    Label* propTitle() const;

    // Empty state or school load, from the stored user.
    void refresh();
    void notifRefresh();
    void loadSchoolInfo();
    void getMessagelist();
    // Lights the broadcast button's red dot (once the top bar exists).
    void ShowNewRed();
    // The header (SPWDirectorHeader), built anew from the view model.
    void setupHeader();
    void changeSort(int optionIndex, quint64 direction);
    void scrollViewDidScroll();

    // Taps.
    void showBroadcastView();
    void showPersonalView();
    void GoTodayLeaveDetailPage();
    void GoRateCommendDetailPage();
    void showInvitationView();
    void createSchoolAction();
    void ChangeIdentify();
    void bannerAction();
    void changeSchoolImg(const QString& address, const Image& image);

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    // How often a broadcast notification reloaded the messages and the school while shown.
    int broadcastReloads() const { return m_broadcastReloads; }
    int dataRefreshes() const { return m_dataRefreshes; }

protected:
    QWidget* createView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // The stored user has a school to load (a school id other than "0").
    bool hasSchool() const;
    void sendSchoolRequest();
    void schoolLoaded(const std::optional<QString>& message);
    void prepareForSchool();
    void buildBanner();
    void layoutPage();
    void showEmptyView();
    void buildEmptyView();
    void buildTopBar(QWidget* page);
    // The school's header is in the list.
    bool schoolShown() const;
    // The strip behind the top bar: faded by the scroll over the school's picture, opaque
    // while there is none.
    void showBar();
    // A school that never loaded: its failure and the button that asks again.
    void showLoadFailure(const QString& message);
    void doneWithView();
    // The pull-to-refresh control over the table, with refresh() as its action.
    void AddHeader();
    // Pushes `screen`, handing it what the home gives it: the identity change's mark, the model.
    void openScreen(ViewController* screen);
    void placeBanner();

    std::shared_ptr<SPWDirectorViewModel> m_viewModel;
    QPointer<QWidget> m_pBgView;
    QPointer<TableView> m_table;
    QPointer<RefreshControl> m_refreshControl;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_navigationBarBG;
    QPointer<ImageView> m_banner;
    QPointer<QWidget> m_emptyView;
    QPointer<SPWBroadcastButton> m_broadcastButton;
    QPointer<Label> m_propTitle;
    QPointer<Button> m_personalButton;
    QPointer<SPWSelectPhoto> m_selectPhoto;
    QPointer<QWidget> m_loadFailedView;
    QPointer<Label> m_loadFailedMessage;
    QRectF m_bannerRect;
    int m_broadcastReloads = 0;
    int m_dataRefreshes = 0;
    // The school request sent before the page was built, which the first load waits for.
    bool m_earlySchoolRequest = false;
    // The first header has set the picture's address and frame.
    bool m_bannerSetUp = false;
};
