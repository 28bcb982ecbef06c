/*
 * Implements the director's class page: a grid of the class's children under a header that stacks
 * panels for the class name, the teachers, parent reviews, today's leave requests and the present
 * count. Each time the page appears it reloads the class through SPWClassViewModel. It then
 * rebuilds the whole header, lays out the grid again and reloads it, either on success or when a
 * failed load still changed the class. Taps on a child, a teacher, the review or leave panel, or
 * the schedule button push the matching screen, with IDs looked up by position in the view model.
 */
#include "school/SPWClassInfoViewController.h"

#include "account/SPWTeacherInfoViewController.h"
#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "family/SPWChildDetailViewController.h"
#include "platform/foundation/Values.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewGeometry.h"
#include "records/SPWDirectorReviewListViewController.h"
#include "records/SPWLeaveListViewController.h"
#include "school/SPWClassGrid.h"
#include "school/SPWClassScheduleViewController.h"
#include "school/SPWClassViewModel.h"
#include "widgets/SPWChildAvatarView.h"
#include "widgets/SPWProgressHUD.h"
#include "widgets/SPWScreenRequest.h"
#include "widgets/SPWSystemText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {
constexpr QColor SummaryText{68, 51, 51};
constexpr QColor GoodReviewRed{253, 18, 29};
constexpr QColor FairReviewOrange{253, 158, 61};

// A label that lets taps through to the panel below.
Label* makeLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    Label* label = spw_makeLabel(text, font, color, parent);
    // Taps fall through to the Button panel underneath, so the whole panel stays tappable.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* makeLine(const QRectF& frame, const QColor& color, QWidget* parent) {
    auto* line = new QWidget(parent);
    ViewGeometry::setFrame(line, frame);
    ViewGeometry::setBackgroundColor(line, color);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

ImageView* makeImage(const QString& name, QWidget* parent) {
    auto* view = new ImageView(parent);
    const Image image = ImageLibrary::image(name);
    view->setImage(image);
    ViewGeometry::setFrame(view, QRectF(QPointF(0, 0), image.size()));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

qreal textWidth(const QString& text, const QFont& font) {
    // The width is rounded up, so a frame sized from it does not clip the last glyph's fractional
    // width.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

// A picture with a title beside it that does not answer taps.
Button* makeTitleButton(const QRectF& frame, const QString& image, const QString& title,
                        const QFont& font, const QColor& color, qreal inset, QWidget* parent) {
    auto* button = new Button(parent);
    ViewGeometry::setFrame(button, frame);
    button->setImage(ImageLibrary::pixmap(image));
    button->setTitle(title);
    button->setTitleFont(font);
    button->setTitleColor(color);
    button->setTitleEdgeInsets(QMarginsF(inset, 0, 0, 0));
    button->setContentHorizontalAlignment(Qt::AlignLeft);
    // Because it ignores the mouse, a tap on the title reaches the panel behind it.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    return button;
}

// The title row of a tappable panel: picture and title, "查看全部" and the chevron, the rule.
void addPanelTitle(QWidget* panel, const QString& image, const QString& title) {
    const qreal width = panel->width();
    makeTitleButton(QRectF(10, 0, 100, 40), image, title, spw_systemFont(14, true), SPWDarkText, 10,
                    panel);
    ImageView* chevron = makeImage(QStringLiteral("lshxq-lxfsh"), panel);
    // The chevron's right edge is 10 from the panel's edge, centred in the 40-point title row; the
    // "查看全部" box ends 10 to its left.
    ViewGeometry::setRight(chevron, width - 10);
    ViewGeometry::setCenterY(chevron, 20);
    Label* all = makeLabel(QStringLiteral("查看全部"), spw_systemFont(10), SPWLightText, panel);
    all->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ViewGeometry::setFrame(all, QRectF(ViewGeometry::left(chevron) - 10 - 50, 15, 50, 10));
    // The rule sits at the bottom of the 40-point title row, from x 10 to the right edge.
    makeLine(QRectF(10, 39.5, width - 10, 0.5), SPWLineGrey, panel);
}

// A white panel that answers a tap anywhere on it.
Button* makePanel(qreal width, qreal height, QWidget* parent = nullptr) {
    auto* panel = new Button(parent);
    ViewGeometry::setFrame(panel, QRectF(0, 0, width, height));
    ViewGeometry::setBackgroundColor(panel, Qt::white);
    return panel;
}

// A review figure as text; one the statistics left out (or sent as null) counts 0.
QString figureText(const QVariantMap& desc, const QString& key) {
    return desc.contains(key) ? Values::describe(desc.value(key)) : QStringLiteral("0");
}
} // namespace

SPWClassInfoViewController::SPWClassInfoViewController(QObject* parent)
    : SPWClassGridViewController(CellIdentifier, parent) {
    setTitle(QStringLiteral("班级主页"));
}

void SPWClassInfoViewController::layoutPage() {
    // Before createView there is no grid or page, so there is nothing to lay out.
    QWidget* page = m_collectionView ? m_collectionView->parentWidget() : nullptr;
    if (!page)
        return;
    CollectionViewFlowLayout layout;
    layout.itemSize = SPWChildAvatarView::avatarSize();
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 6;
    layout.sectionInset = QMarginsF(0, 0, 0, 0);
    // The header's height goes into the layout, so the first row of tiles starts below it; it is 0
    // while no header exists.
    layout.headerHeight = m_header ? ViewGeometry::height(m_header) : 0;
    m_collectionView->setGeometry(page->rect());
    m_collectionView->setLayout(layout);
}

void SPWClassInfoViewController::viewDidLoad() {
    ViewGeometry::setBackgroundColor(m_collectionView, Qt::white);
    auto* schedule = new Button;
    schedule->setObjectName(QStringLiteral("classScheduleButton"));
    schedule->setTitle(QStringLiteral("今日课程"));
    schedule->setTitleColor(Qt::white);
    schedule->setTitleFont(spw_systemFont(14));
    ViewGeometry::setFrame(schedule, QRectF(0, 0, 60, 44));
    QPointer<SPWClassInfoViewController> weakSelf(this);
    // The weak pointer makes a tap after the page is gone do nothing.
    schedule->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->showClassScheduleView();
    });
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(schedule));
    // The view model gets the class ID held at this point.
    m_viewModel = std::make_shared<SPWClassViewModel>();
    m_viewModel->setClassID(m_classID);
}

void SPWClassInfoViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The page reloads on every appearance, so returning from a pushed screen refreshes the header
    // and the grid.
    loadClassInfo();
}

void SPWClassInfoViewController::loadClassInfo() {
    view();
    spw_showProgress(this);
    QPointer<SPWClassInfoViewController> weakSelf(this);
    m_viewModel->loadClassInfoWithCompletionHandler(
        spw_sender(this), [weakSelf](const std::optional<QString>& message) {
            // If the page closed before the reply, there is nothing left to update.
            if (!weakSelf)
                return;
            spw_hideProgress(weakSelf);
            // Taps look children and teachers up by position in the class the view model now
            // holds, so a class that came before a later step failed is drawn too once it
            // differs from the one shown.
            const bool classChanged = weakSelf->m_header && weakSelf->m_viewModel->classInfo() !=
                                                                weakSelf->m_drawnClassInfo;
            // Success always rebuilds; failure rebuilds only when classChanged. For example, a
            // load whose last step failed after fetching a different class both redraws and shows
            // the toast.
            if (!message || classChanged) {
                weakSelf->setupClassHeader();
                weakSelf->layoutPage();
                weakSelf->m_collectionView->reloadData();
            }
            if (message)
                spw_showToastMessage(*message, weakSelf);
        });
}

void SPWClassInfoViewController::setupClassHeader() {
    // The old header leaves the screen before the new one is built; m_header is replaced only at
    // the end.
    SPWClassGrid::discardHeader(m_header);
    const qreal width = view()->width();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("classHeader"));
    ViewGeometry::setBackgroundColor(header, SPWPageGrey);
    qreal y = 0;
    // stack puts each panel right below the one before it and moves y to its bottom.
    const auto stack = [&](QWidget* panel, const QString& name) {
        panel->setParent(header);
        panel->setObjectName(name);
        ViewGeometry::setTop(panel, y);
        y = ViewGeometry::bottom(panel);
    };
    // rule draws a 1-point line at y and moves y past it.
    const auto rule = [&] {
        makeLine(QRectF(0, y, width, 1), SPWLineGrey, header);
        y += 1;
    };
    stack(createClassNameView(width), QStringLiteral("classNamePanel"));
    stack(createTeacherListView(width), QStringLiteral("teacherPanel"));
    // Two rules with 9 points of grey between them make an 11-point break between the panels.
    rule();
    y += 9;
    rule();
    stack(createReviewView(width), QStringLiteral("reviewPanel"));
    rule();
    y += 9;
    rule();
    stack(createLeaveInfoView(width), QStringLiteral("leavePanel"));
    rule();
    stack(SPWClassGrid::makeChildCountRow(width, *m_viewModel, 12),
          QStringLiteral("childCountPanel"));
    rule();
    // The header's height is the final y, which layoutPage reads as the grid's header height.
    ViewGeometry::setFrame(header, QRectF(0, 0, width, y));
    m_header = header;
    // This snapshot is compared in loadClassInfo to tell whether a failed load still changed the
    // class.
    m_drawnClassInfo = m_viewModel->classInfo();
}

QWidget* SPWClassInfoViewController::createClassNameView(qreal width) {
    auto* panel = new QWidget;
    ViewGeometry::setFrame(panel, QRectF(0, 0, width, 42));
    ViewGeometry::setBackgroundColor(panel, Qt::white);
    Button* name =
        makeTitleButton(QRectF(10, 4, width - 20, 38), QStringLiteral("banjimingcheng"),
                        m_viewModel->className(), spw_systemFont(15, true), SPWDarkText, 10, panel);
    name->setObjectName(QStringLiteral("classNameButton"));
    // The separator fills the bottom half-point of the 42-point panel, inset 10 on each side.
    makeLine(QRectF(10, 42 - 0.5, width - 20, 0.5), SPWSeparatorGrey, panel);
    return panel;
}

QWidget* SPWClassInfoViewController::createTeacherListView(qreal width) {
    QPointer<SPWClassInfoViewController> weakSelf(this);
    // true makes the strip mark teachers who are waiting for approval.
    return SPWClassGrid::makeTeacherStrip(width, *m_viewModel, QStringLiteral("teacherStrip"), true,
                                          [weakSelf](int index) {
                                              if (weakSelf)
                                                  weakSelf->showTeacherView(index);
                                          });
}

QWidget* SPWClassInfoViewController::createReviewView(qreal width) {
    Button* panel = makePanel(width, 115);
    QPointer<SPWClassInfoViewController> weakSelf(this);
    panel->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->showReviewView();
    });
    addPanelTitle(panel, QStringLiteral("yuanzhangbanjizhuye-jiazhangpingjia"),
                  QStringLiteral("家长评价"));
    const QVariantMap desc = m_viewModel->reviewDesc();
    // A missing month leaves the number before "月份" blank.
    const QString month = desc.contains(QStringLiteral("month"))
                              ? Values::describe(desc.value(QStringLiteral("month")))
                              : QString();
    Label* summary = makeLabel(
        QStringLiteral("%1月份 - 提交%2份").arg(month, figureText(desc, QStringLiteral("count"))),
        spw_systemFont(14), SummaryText, panel);
    summary->setObjectName(QStringLiteral("reviewSummary"));
    ViewGeometry::setFrame(summary, QRectF(10, 50, 120, 30));

    // The three review kinds sit left to right in one row at y 80. The good and bad counts come
    // from desc through figureText, and the middle count comes from the view model.
    const struct {
        QString title;
        QString image;
        QColor color;
        QString count;
    } kinds[] = {
        {QStringLiteral("好评"), QStringLiteral("yuanzhangbanjizhuye-haoping"), GoodReviewRed,
         QStringLiteral("(%1)").arg(figureText(desc, QStringLiteral("goodCommentCount")))},
        {QStringLiteral("一般"), QStringLiteral("yuanzhangbanjizhuye-yiban"), FairReviewOrange,
         QStringLiteral("(%1)").arg(m_viewModel->ordinaryReviewCount())},
        {QStringLiteral("差评"), QStringLiteral("yuanzhangbanjizhuye-chaping"), SPWDarkText,
         QStringLiteral("(%1)").arg(figureText(desc, QStringLiteral("badCommentCount")))},
    };
    qreal x = 10;
    int index = 0;
    for (const auto& kind : kinds) {
        // At least 50 wide, and wide enough that the title is never cut.
        const qreal buttonWidth =
            std::max<qreal>(50, ImageLibrary::image(kind.image).size().width() + 5 +
                                    textWidth(kind.title, spw_systemFont(14)) + 4);
        makeTitleButton(QRectF(x, 80, buttonWidth, 30), kind.image, kind.title, spw_systemFont(14),
                        kind.color, 5, panel);
        Label* count = makeLabel(kind.count, spw_systemFont(14), SPWGreyText, panel);
        count->setObjectName(QStringLiteral("reviewCount%1").arg(index++));
        ViewGeometry::setFrame(
            count, QRectF(x + buttonWidth + 10, 80, textWidth(kind.count, spw_systemFont(14)), 30));
        // The next kind starts 20 points after this count's right edge.
        x = ViewGeometry::right(count) + 20;
    }
    return panel;
}

QWidget* SPWClassInfoViewController::createLeaveInfoView(qreal width) {
    Button* panel = makePanel(width, 90);
    QPointer<SPWClassInfoViewController> weakSelf(this);
    panel->addTouchUpInside([weakSelf] {
        if (weakSelf)
            weakSelf->showLeaveListView();
    });
    addPanelTitle(panel, QStringLiteral("yuanzhangbanjizhuye-qingjiajilu"),
                  QStringLiteral("请假记录"));
    const int count = m_viewModel->leaveCount();
    Label* title = makeLabel(QStringLiteral("今日有%1张请假条").arg(count), spw_systemFont(14),
                             SPWMidText, panel);
    title->setObjectName(QStringLiteral("leaveTitleLabel"));
    ViewGeometry::setFrame(title, QRectF(10, 40, width - 10, 50));

    // The avatars are centred at y 65, the middle of the 50-point text area below the 40-point
    // title row.
    SPWClassGrid::addLeaveAvatars(panel, *m_viewModel, 65);
    return panel;
}

int SPWClassInfoViewController::numberOfItems(CollectionView*, int) {
    // No tiles are shown until a header exists, so children never appear without the header above
    // them.
    return m_header && m_viewModel ? m_viewModel->countOfChildren() : 0;
}

CollectionViewCell* SPWClassInfoViewController::cellForItem(CollectionView* collectionView,
                                                            const IndexPath& indexPath) {
    const int row = indexPath.row;
    SPWChildAvatarView* cell =
        SPWClassGrid::childTile(collectionView, CellIdentifier, *m_viewModel, row);
    if (!cell)
        return nullptr;
    // This page never shows the red dot; the flag is shown only on a child who is on leave.
    cell->redDotView()->hide();
    cell->flag()->setImage(ImageLibrary::image(QStringLiteral("laoshibanji-queqin")));
    cell->flag()->setVisible(m_viewModel->isLeaveForChildrenIndex(row));
    // The flag is fitted after its image is set, so its frame matches that picture.
    cell->fitFlagToImage();
    return cell;
}

void SPWClassInfoViewController::didSelectItem(CollectionView* collectionView,
                                               const IndexPath& indexPath) {
    collectionView->deselectItem(indexPath);
    auto* detail = Storyboard::make<SPWChildDetailViewController>();
    // If the storyboard yields no screen, the tap does nothing.
    if (!detail)
        return;
    // The child is looked up by row in the view model's current class, the same data the tiles
    // were drawn from.
    detail->setChildId(m_viewModel->childIdAtIndex(indexPath.row));
    pushScreen(detail);
}

void SPWClassInfoViewController::showTeacherView(int index) {
    auto* info = Storyboard::make<SPWTeacherInfoViewController>();
    if (!info)
        return;
    info->setTeacherId(m_viewModel->teacherIDForTeacherIndex(index));
    // Whether the teacher is waiting for approval is passed on to the teacher screen along with
    // the ID.
    info->setPropIsAudio(m_viewModel->isAuditingForTeacherIndex(index));
    pushScreen(info);
}

void SPWClassInfoViewController::showReviewView() {
    // This screen is built directly rather than through the storyboard, so this path has no null
    // check.
    auto* reviews = new SPWDirectorReviewListViewController;
    reviews->setClassID(m_classID);
    pushScreen(reviews);
}

void SPWClassInfoViewController::showLeaveListView() {
    auto* leaves = Storyboard::make<SPWLeaveListViewController>();
    if (!leaves)
        return;
    leaves->setClassId(m_classID);
    pushScreen(leaves);
}

void SPWClassInfoViewController::showClassScheduleView() {
    auto* schedule = Storyboard::make<SPWClassScheduleViewController>();
    if (!schedule)
        return;
    schedule->setClassId(m_classID);
    pushScreen(schedule);
}
