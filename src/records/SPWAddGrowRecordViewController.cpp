/*
 * A screen for composing a growth-record post: a white card with the text view and a single photo
 * slot, above a chooser of the class's children that only a teacher sees. The m_draft member
 * gathers what the post needs: location and weather from the location service and the weather
 * query, the photo from SPWSelectPhoto, and the text, the selected child ids and the current child
 * id. sendAction() asks the draft for a refusal before it fills the post handler. createView()
 * builds the parts; viewDidLoad() then starts locating, configures the chooser, which loads the
 * children, and installs the send button.
 */
#include "records/SPWAddGrowRecordViewController.h"

#include "common/SPWPalette.h"
#include "models/SPWSession.h"
#include "models/SPWUploadMgr.h"
#include "models/SPWUserInfo.h"
#include "models/handlers/SPWClassChildrenHandler.h"
#include "models/handlers/SPWPostGrowRecordHandler.h"
#include "models/handlers/SPWResult.h"
#include "platform/foundation/Values.h"
#include "platform/services/LocationService.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextView.h"
#include "records/SPWChooseChildCell.h"
#include "records/SPWChooseChildSectionView.h"
#include "widgets/Cut.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWSelectPhoto.h"

#include <QEvent>
#include <QJsonObject>
#include <set>

namespace {
// CardHeight is the white card's height, and the chooser fills the page below it; SlotSide is the
// photo slot's side in points.
constexpr int CardHeight = 235;
constexpr int SlotSide = 80;
constexpr int ChildRowHeight = 54;

// The placeholder shown in the photo slot while no photo is chosen, drawn at the slot's size.
QPixmap emptySlot() {
    return ImageLibrary::pixmap(QStringLiteral("fabuchzhjl-tianjiazhaopian"),
                                QSizeF(SlotSide, SlotSide));
}

// Keeps the composer's parts in place whatever size its container gives the page.
class ComposerPage : public QWidget {
public:
    std::function<void()> layout;

protected:
    // Base handling comes first, then the page's own layout; a page with no layout function only
    // resizes.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (layout)
            layout();
    }
};
} // namespace

SPWAddGrowRecordViewController::SPWAddGrowRecordViewController(QObject* parent)
    : ViewController(parent) {
    setTitle(QStringLiteral("发布成长记录"));
}

SPWAddGrowRecordViewController::~SPWAddGrowRecordViewController() = default;

BarButtonItem* SPWAddGrowRecordViewController::sendButton() const {
    return m_sendButton;
}

WeatherQuery* SPWAddGrowRecordViewController::weatherQuery() const {
    return m_weatherQuery;
}

QWidget* SPWAddGrowRecordViewController::createView() {
    auto* page = new ComposerPage;
    setUpPage(page, SPWPageGrey);

    auto* card = new QWidget(page);
    card->setObjectName(QStringLiteral("postCard"));
    card->setAutoFillBackground(true);
    QPalette white = card->palette();
    white.setColor(QPalette::Window, Qt::white);
    card->setPalette(white);

    m_textView = new TextView(card);
    m_textView->setObjectName(QStringLiteral("growTextView"));
    m_textView->setFrameStyle(0);
    QFont font = m_textView->font();
    font.setPixelSize(15);
    m_textView->setFont(font);
    m_textView->setPlaceholderColor(SystemColors::LightGrey);
    // Sized from the screen's width, not the card's, leaving 10 points on each side.
    m_textView->setGeometry(10, 10, int(ScreenMetrics::width()) - 20, 120);

    m_addImageButton = new Button(card);
    m_addImageButton->setObjectName(QStringLiteral("addImageButton"));
    m_addImageButton->setBackgroundImage(emptySlot());
    m_addImageButton->setGeometry(15, 140, SlotSide, SlotSide);
    m_addImageButton->addTouchUpInside([this] { selectImageAction(); });

    m_deleteImageButton = new Button(card);
    m_deleteImageButton->setObjectName(QStringLiteral("deleteImageButton"));
    m_deleteImageButton->setImage(
        ImageLibrary::pixmap(QStringLiteral("fabuchzhjl-shanchu"), QSizeF(22, 22)));
    // The delete badge overlaps the slot's top-right corner: x is 15 + 80 − 16 = 79 and y is 132,
    // so 10 of its 26 points stick out past the slot's right edge and 8 rise above its top.
    m_deleteImageButton->setGeometry(15 + SlotSide - 16, 140 - 8, 26, 26);
    m_deleteImageButton->addTouchUpInside([this] { deleteImageAction(); });
    // Hidden until a photo is picked.
    m_deleteImageButton->hide();

    m_collectionView = new CollectionView(page);
    m_collectionView->setObjectName(QStringLiteral("childChooser"));
    m_collectionView->setAutoFillBackground(true);
    m_collectionView->setPalette(white);

    // The card takes the top 235 points at full width and the chooser takes the rest, clamped at
    // 0: a page 600 high leaves the chooser 365.
    page->layout = [page, card, chooser = m_collectionView] {
        card->setGeometry(0, 0, page->width(), CardHeight);
        chooser->setGeometry(0, CardHeight, page->width(), qMax(0, page->height() - CardHeight));
    };
    // Run once now so that the parts have their places before any resize arrives.
    page->layout();

    // A tap anywhere outside the text puts the keyboard away.
    auto* tap = new TapGestureRecognizer(
        [this](TapGestureRecognizer* recognizer) {
            // The tap location is in the screen's view coordinates; it is mapped into the text
            // view's parent so it can be compared with the text view's geometry.
            if (!m_textView->geometry().contains(
                    m_textView->parentWidget()->mapFrom(view(), recognizer->location())))
                endEditing();
        },
        this);
    tap->attach(page);
    return page;
}

void SPWAddGrowRecordViewController::viewDidLoad() {
    // configureViews() needs the text view and chooser built by createView(), which view() has
    // already run before viewDidLoad().
    startLocating();
    configureViews();
    // Requests the upload manager's token as soon as the screen loads.
    SPWUploadMgr::GetInstance()->getQiNiuToken();

    m_sendButton = BarButtonItem::withTitle(QStringLiteral("发布"), [this] { sendAction(); });
    navigationItem()->setRightBarButtonItem(m_sendButton);
}

void SPWAddGrowRecordViewController::startLocating() {
    m_locationService = new LocationService(this);
    // The handler and the weather callback hold only a guarded pointer, so a location fix or
    // weather answer that arrives after the screen is deleted does nothing.
    QPointer<SPWAddGrowRecordViewController> weakSelf(this);
    m_locationService->setHandler([weakSelf](const Coordinate& coordinate) {
        if (!weakSelf)
            return;
        // Stopped on the first fix so that later fixes start no further weather queries.
        weakSelf->m_locationService->stopUserLocationService();
        // The draft decides from the fix whether weather is wanted and for which coordinate; no
        // coordinate means no query.
        const std::optional<Coordinate> ask = weakSelf->m_draft.locate(coordinate);
        if (!ask)
            return;
        // The last query is kept for weatherQuery(); its callback hands the result, which may be
        // empty, to the draft.
        weakSelf->m_weatherQuery = WeatherQuery::fetch(
            *ask, weakSelf, [weakSelf](const std::optional<WeatherQuery::Weather>& weather) {
                if (weakSelf)
                    weakSelf->m_draft.weatherArrived(weather);
            });
    });
    m_locationService->startUserLocationService();
}

void SPWAddGrowRecordViewController::configureViews() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // No logged-in user, or a missing identity, counts as not a teacher; that hides the chooser
    // and clears the placeholder.
    const bool teacher =
        user && user->identity() && Values::integerValue(QStringView(*user->identity())) == 1;
    m_draft.setHasChooser(teacher);
    m_collectionView->setVisible(teacher);
    if (!teacher) {
        m_textView->setPlaceholder(QString());
        return;
    }
    m_textView->setPlaceholder(QStringLiteral("记录宝宝这一刻"));
    CollectionViewFlowLayout layout;
    // Two children per row at half the screen's width with no gaps: on a 375-point screen each
    // cell is 187.5 by 54.
    layout.itemSize = QSizeF(ScreenMetrics::width() / 2, ChildRowHeight);
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    layout.sectionInset = QMarginsF();
    layout.headerHeight = SPWChooseChildSectionView::Height;
    m_collectionView->setLayout(layout);
    m_collectionView->setAllowsMultipleSelection(true);
    m_collectionView->registerCell(SPWChooseChildCell::Identifier,
                                   [] { return new SPWChooseChildCell; });
    m_collectionView->registerHeader(SPWChooseChildSectionView::Identifier,
                                     [] { return new SPWChooseChildSectionView; });
    // Data source and delegate are set only on the teacher path, so the hidden chooser is never
    // asked for items.
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    // Loaded after the cell and header are registered, because the success path reloads the data.
    loadChildren();
}

void SPWAddGrowRecordViewController::loadChildren() {
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    auto handler = std::make_shared<SPWClassChildrenHandler>();
    // Uses the session's uid and the user's class id, or no class id when nobody is logged in.
    handler->setupGetChildren(SPWSession::sharedInstance()->uid(),
                              user ? user->classID() : std::nullopt);
    spw_send(
        this, handler,
        {.expects = spw_reads<QJsonArray>(), .success = [this](const QVariant& result) {
             const QJsonArray children = *resultAs<QJsonArray>(result, std::nullopt);
             m_childList = children;
             m_draft.setChildCount(int(children.size()));
             m_collectionView->reloadData();
             // Ids in m_selectedChildIds are selected again after the reload, matched on the
             // childId value turned into text; this runs after reloadData() so it lands on the new
             // rows.
             const std::set<QString> wanted(m_selectedChildIds.cbegin(), m_selectedChildIds.cend());
             for (int row = 0; row < children.size(); ++row) {
                 const QString id =
                     Values::describe(children.at(row).toObject().value(QStringLiteral("childId")));
                 if (wanted.count(id))
                     m_collectionView->selectItem(IndexPath{0, row});
             }
         }});
}

int SPWAddGrowRecordViewController::numberOfItems(CollectionView*, int) {
    // Every child sits in the one section; the section argument is ignored.
    return int(m_childList.size());
}

CollectionViewCell* SPWAddGrowRecordViewController::cellForItem(CollectionView* collectionView,
                                                                const IndexPath& indexPath) {
    // The factory registered for this identifier builds SPWChooseChildCell, which is what the cast
    // expects.
    auto* cell = static_cast<SPWChooseChildCell*>(
        collectionView->dequeueReusableCell(SPWChooseChildCell::Identifier));
    cell->updateCellData(m_childList.at(indexPath.row).toObject());
    return cell;
}

QWidget* SPWAddGrowRecordViewController::viewForHeader(CollectionView* collectionView, int) {
    QWidget* header = collectionView->dequeueReusableHeader(SPWChooseChildSectionView::Identifier);
    // One select-all button is built on the first call and kept; every header asked for moves it
    // in, so it sits on whichever header was dequeued last.
    if (!m_selectAllButton) {
        m_selectAllButton = new Button;
        m_selectAllButton->setObjectName(QStringLiteral("selectAllButton"));
        m_selectAllButton->setTitle(QStringLiteral("全选"));
        m_selectAllButton->setTitleColor(SPWCellText);
        QFont font = m_selectAllButton->titleFont();
        font.setPixelSize(13);
        m_selectAllButton->setTitleFont(font);
        m_selectAllButton->setContentHorizontalAlignment(Qt::AlignLeft);
        m_selectAllButton->setTitleEdgeInsets(QMarginsF(15, 0, 0, 0));
        m_selectAllButton->setImage(
            ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-weixuanzhong"), QSizeF(18, 18)));
        // The two images let the button's selected state show whether every child is chosen.
        m_selectAllButton->setImage(
            ImageLibrary::pixmap(QStringLiteral("qj-gouxuan-xuanzhong"), QSizeF(18, 18)),
            Button::State::Selected);
        m_selectAllButton->addTouchUpInside([this] { selectAllAction(); });
    }
    // When no header is dequeued, the button stays where it was.
    if (header) {
        m_selectAllButton->setParent(header);
        m_selectAllButton->setGeometry(15, 42, 90, 20);
        m_selectAllButton->show();
    }
    return header;
}

void SPWAddGrowRecordViewController::selectAllAction() {
    // The button's own state, not the current selection, decides the direction: it is flipped
    // first, then every row is selected or deselected to match.
    const bool all = !m_selectAllButton->isSelected();
    m_selectAllButton->setSelected(all);
    for (int row = 0; row < m_childList.size(); ++row) {
        if (all)
            m_collectionView->selectItem(IndexPath{0, row});
        else
            m_collectionView->deselectItem(IndexPath{0, row});
    }
}

void SPWAddGrowRecordViewController::didSelectItem(CollectionView*, const IndexPath&) {
    followSelection();
}

void SPWAddGrowRecordViewController::didDeselectItem(CollectionView*, const IndexPath&) {
    followSelection();
}

void SPWAddGrowRecordViewController::followSelection() {
    // Runs on every selection change; it does nothing until the header has built the button, and
    // selectsAll() judges the selected count against the number of children.
    if (m_selectAllButton)
        m_selectAllButton->setSelected(SPWGrowPostDraft::selectsAll(
            int(m_collectionView->indexPathsForSelectedItems().size()), int(m_childList.size())));
}

QStringList SPWAddGrowRecordViewController::chosenChildIds() const {
    QStringList ids;
    QList<IndexPath> chosen = m_collectionView->indexPathsForSelectedItems();
    // Sorted by IndexPath so that the ids follow row order rather than tap order.
    std::sort(chosen.begin(), chosen.end());
    for (const IndexPath& path : chosen)
        ids << Values::describe(
            m_childList.at(path.row).toObject().value(QStringLiteral("childId")));
    return ids;
}

void SPWAddGrowRecordViewController::endEditing() {
    if (m_textView->hasFocus())
        m_textView->clearFocus();
}

void SPWAddGrowRecordViewController::selectImageAction() {
    endEditing();
    // The picker is made once and reused; its callback reaches the screen only through a guarded
    // pointer.
    if (!m_selectPhoto) {
        m_selectPhoto = new SPWSelectPhoto(this);
        QPointer<SPWAddGrowRecordViewController> weakSelf(this);
        m_selectPhoto->setCallback([weakSelf](const QString& url, const Image& image) {
            if (weakSelf)
                weakSelf->photoPicked(url, image);
        });
    }
    m_selectPhoto->showPhotoSelection(this);
}

void SPWAddGrowRecordViewController::photoPicked(const QString& url, const Image& image) {
    // The thumbnail is cut in device pixels: an 80-point slot on a scale-2 screen gets a 160-pixel
    // image, marked with ratio 2 so it draws 80 points wide.
    const qreal scale = ScreenMetrics::scale();
    const Image square =
        clipImageWithScaleWithsize(image, QSizeF(SlotSide * scale, SlotSide * scale));
    QPixmap shown = QPixmap::fromImage(square.uprightBitmap());
    shown.setDevicePixelRatio(scale);
    m_addImageButton->setBackgroundImage(shown);
    m_deleteImageButton->show();
    // Raised so the badge stays above the slot button it overlaps.
    m_deleteImageButton->raise();
    // The draft keeps the url and the original image's size, not the thumbnail's.
    m_draft.setPhoto(url, image.size());
}

void SPWAddGrowRecordViewController::deleteImageAction() {
    // Undoes photoPicked(): the draft forgets the photo and the slot shows the placeholder again.
    m_draft.clearPhoto();
    m_deleteImageButton->hide();
    m_addImageButton->setBackgroundImage(emptySlot());
}

void SPWAddGrowRecordViewController::sendAction() {
    // m_posting blocks a second post while the first is out; the send button is also disabled for
    // that time.
    if (m_posting)
        return;
    endEditing();
    // The send button sits outside the view the upload's spinner covers; sent now, the post
    // would go without the photo the user has picked.
    if (m_selectPhoto && m_selectPhoto->isUploading()) {
        spw_showToastMessage(QStringLiteral("图片上传中，请稍候"), this);
        return;
    }
    const std::shared_ptr<SPWUserInfo> user = SPWSession::sharedInstance()->loggedInUser();
    // Text, selection and current child go into the draft only now, at send time, so refusal()
    // judges what is on screen.
    m_draft.setText(m_textView->text());
    m_draft.setSelectedChildIds(chosenChildIds());
    m_draft.setCurrentChildId(user ? user->nowChildID() : std::nullopt);
    // A refusal is shown as a toast, and nothing is sent.
    if (const std::optional<QString> refusal = m_draft.refusal()) {
        spw_showToastMessage(*refusal, this);
        return;
    }
    auto handler = std::make_shared<SPWPostGrowRecordHandler>();
    m_draft.fill(*handler, SPWSession::sharedInstance()->uid());
    // Set just before sending; the answered callback clears it and re-enables the button.
    m_posting = true;
    if (m_sendButton)
        m_sendButton->setEnabled(false);
    spw_send(this, handler,
             {.answered =
                  [this] {
                      m_posting = false;
                      if (m_sendButton)
                          m_sendButton->setEnabled(true);
                  },
              .success =
                  [this](const QVariant&) {
                      // The delegate is held weakly, so one that has already been destroyed is
                      // skipped; the screen then leaves its navigation stack.
                      if (SPWAddGrowRecordViewControllerDelegate* delegate = m_propDelegate.get())
                          delegate->PostSuccess();
                      if (NavigationController* navigation = navigationController())
                          navigation->popViewController(true);
                  },
              .leavesWhenRemovedFromClass = true});
}
