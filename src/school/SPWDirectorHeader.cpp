/*
 * Builds the director header top to bottom inside its constructor: the banner tap area and name
 * strip, the two figure panels, then the sort bar and the invitation block as the model calls for
 * them. A running y tracks the bottom edge and becomes the header's final height. Every tap area
 * forwards straight to one of the Actions callbacks copied in at construction, and the header
 * keeps no other state. buildPanel and buildInvitation are helpers of that constructor and rely on
 * the frame it sets first.
 */
#include "school/SPWDirectorHeader.h"

#include "common/SPWPalette.h"
#include "models/SPWSchoolInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWClassSortView.h"
#include "school/SPWDirectorViewModel.h"
#include "widgets/SPWSortOptionView.h"
#include "widgets/SPWSystemText.h"

#include <QFontMetricsF>
#include <QLabel>
#include <cmath>

namespace {
constexpr QColor PanelDivider{118, 187, 223};
using SPWDirectorViews::makeTapArea;
using SPWDirectorViews::makeView;

constexpr qreal PanelHeight = 60;

// What the header draws; artwork() lists each of them.
constexpr SPWFace NameFace{16};
constexpr SPWFace CaptionFace{15};
constexpr SPWFace FiguresFace{12};
constexpr SPWFace PromptFace{14};
constexpr SPWFace InvitationButtonFace{16};
constexpr QLatin1StringView ShadePicture{"yuanzhangzhuye-jianbian"};
constexpr QLatin1StringView ArrowPicture{"yuanzhuye-arrow"};

// A 5 by 5 white square with corner radius 2.5, drawn as a round dot centred on the given point.
QWidget* makeDot(qreal centreX, qreal centreY, QWidget* parent) {
    QWidget* dot = makeView(QRectF(centreX - 2.5, centreY - 2.5, 5, 5), Qt::white, parent);
    ViewGeometry::setCornerRadius(dot, 2.5);
    return dot;
}

qreal fittingWidth(const QString& text, const QFont& font) {
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}
} // namespace

namespace SPWDirectorViews {

QWidget* makeView(const QRectF& frame, const QColor& color, QWidget* parent) {
    auto* view = new QWidget(parent);
    ViewGeometry::setFrame(view, frame);
    if (color.isValid())
        ViewGeometry::setBackgroundColor(view, color);
    return view;
}

Button* makeTapArea(const QRectF& frame, QWidget* parent, std::function<void()> action) {
    auto* area = new Button(parent);
    ViewGeometry::setFrame(area, frame);
    area->addTouchUpInside(std::move(action));
    return area;
}

} // namespace SPWDirectorViews

SPWArtworkList SPWDirectorHeader::artwork() {
    SPWArtworkList list{{NameFace, CaptionFace, FiguresFace, PromptFace, InvitationButtonFace},
                        {{ShadePicture}, {ArrowPicture}}};
    list += SPWSortOptionView::artwork();
    return list;
}

SPWDirectorHeader::SPWDirectorHeader(const SPWDirectorViewModel& model, qreal width,
                                     Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions)) {
    const qreal w = width;
    setObjectName(QStringLiteral("directorHeader"));
    // buildInvitation reads this width back through width(); the height is provisional until the
    // end of the constructor.
    ViewGeometry::setFrame(this, QRectF(0, 0, w, BannerHeight));

    Button* bannerButton = makeTapArea(QRectF(0, 0, w, BannerHeight), this, m_actions.banner);
    bannerButton->setObjectName(QStringLiteral("bannerButton"));

    const qreal pictureBottom = BannerHeight;
    auto* shade = new QLabel(this);
    shade->setPixmap(ImageLibrary::pixmap(ShadePicture));
    shade->setScaledContents(true);
    // The shade is created after the banner button, so it lies above it; letting mouse events
    // through keeps the lower strip of the picture tappable.
    shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewGeometry::setFrame(shade, QRectF(0, pictureBottom - 36, w, 36));
    QWidget* firstDot = makeDot(12.5, pictureBottom - 18, this);
    const QString name = model.schoolName().value_or(QString());
    Label* nameLabel = spw_makeLabel(name, NameFace.font(), Qt::white, this);
    nameLabel->setObjectName(QStringLiteral("schoolName"));
    // A name longer than the picture is wide ends in "…" with its closing dot still on screen,
    // as far from the right edge as the first is from the left.
    const qreal nameLeft = ViewGeometry::right(firstDot) + 6;
    // Room is the width left after the name's start, a 6 gap, the 5-wide closing dot and a right
    // margin equal to the first dot's left edge. At width 375 the first dot spans 10 to 15, the
    // name starts at 21 and room is 333. A name that fills it ends at 354, so the closing dot
    // spans 360 to 365, 10 from the edge. The clamp to zero keeps a narrow header from giving the
    // label a negative width.
    const qreal room = w - ViewGeometry::left(firstDot) - 5 - 6 - nameLeft;
    ViewGeometry::setFrame(
        nameLabel,
        QRectF(nameLeft, pictureBottom - 36,
               std::min(fittingWidth(name, NameFace.font()), std::max<qreal>(0, room)), 36));
    // Centred 8.5 past the name's right edge: the 6 gap plus half the dot.
    makeDot(ViewGeometry::right(nameLabel) + 6 + 2.5, ViewGeometry::centerY(nameLabel), this);

    const std::shared_ptr<SPWSchoolInfo> school = model.schoolInfo();
    QWidget* left = buildPanel(QRectF(0, pictureBottom, w * 0.5 - 0.25, PanelHeight),
                               QStringLiteral("今日请假"),
                               QStringLiteral("请假人数:%1 出勤率:%2")
                                   .arg(model.schoolTotalLeavesCount(), model.attendanceRate()));
    left->setObjectName(QStringLiteral("leavePanel"));
    // The tap area is a child of the panel made after its labels, so it lies above them and covers
    // the whole panel.
    makeTapArea(QRectF(left->rect()), left, m_actions.leavePanel)
        ->setObjectName(QStringLiteral("leavePanelButton"));
    makeView(QRectF(w * 0.5 - 0.5, pictureBottom, 0.5, PanelHeight), PanelDivider, this);
    QWidget* right = buildPanel(QRectF(w * 0.5 + 0.25, pictureBottom, w * 0.5 - 0.25, PanelHeight),
                                QStringLiteral("上月评价"),
                                QStringLiteral("伙食评价:%1 校车评价:%2")
                                    .arg(school ? school->avgFoodRating() : 0)
                                    .arg(school ? school->avgSchoolBusRating() : 0));
    right->setObjectName(QStringLiteral("ratingPanel"));
    makeTapArea(QRectF(right->rect()), right, m_actions.ratingPanel)
        ->setObjectName(QStringLiteral("ratingPanelButton"));

    qreal y = pictureBottom + PanelHeight;
    // The sort bar appears only when the school has classes; its height is the 45 the bar gives
    // itself.
    if (model.countOfClass() > 0) {
        auto* bar = new SPWClassSortView(
            {QStringLiteral("综合评分"), QStringLiteral("出勤率"), QStringLiteral("联系册(条)")},
            this);
        bar->setObjectName(QStringLiteral("sortView"));
        ViewGeometry::setFrame(bar, QRectF(0, y, w, ViewGeometry::height(bar)));
        bar->setChangeSortHandler(m_actions.sort);
        // A hairline at the bar's bottom edge separates it from the grey invitation block below.
        if (model.shownInvitation())
            makeView(QRectF(0, ViewGeometry::height(bar) - 0.5, w, 0.5), SPWEdgeGrey, bar);
        y = ViewGeometry::bottom(bar);
    }
    if (model.shownInvitation())
        y = ViewGeometry::bottom(buildInvitation(model, y));
    // The height is the sum of what was added: 200 for the picture and 60 for the panels, plus 45
    // for the sort bar and 125 for the invitation block when each is present. With classes but no
    // teachers that comes to 430.
    ViewGeometry::setHeight(this, y);
}

QWidget* SPWDirectorHeader::buildPanel(const QRectF& frame, const QString& caption,
                                       const QString& figures) {
    QWidget* panel = makeView(frame, SPWMainColor, this);
    Label* captionLabel = spw_makeLabel(caption, CaptionFace.font(), Qt::white, panel);
    // The caption's x is 16 and its vertical centre is 20; only its left edge moves later, once
    // the figures' text width is known.
    ViewGeometry::setFrame(captionLabel, QRectF(31 + 16 - 31, 20 - 8, 62, 16));
    auto* arrow = new QLabel(panel);
    arrow->setPixmap(ImageLibrary::pixmap(ArrowPicture));
    arrow->setScaledContents(true);
    ViewGeometry::setFrame(arrow, QRectF(QPointF(0, 0), ImageLibrary::image(ArrowPicture).size()));
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label* figuresLabel = spw_makeLabel(figures, FiguresFace.font(), Qt::white, panel);
    figuresLabel->setAlignment(Qt::AlignCenter);
    // The figures strip is 150 wide and centred in the panel, with its centre 20 below the
    // caption's, at 40.
    ViewGeometry::setFrame(
        figuresLabel,
        QRectF((frame.width() - 150) / 2, ViewGeometry::centerY(captionLabel) + 20 - 6.5, 150, 13));
    // The caption starts where the figures text starts.
    const qreal textWidth = std::min<qreal>(150, fittingWidth(figures, FiguresFace.font()));
    // The figures are centred in their 150-wide strip, so their text starts (150 − text width) / 2
    // in. With a panel 187.25 wide and text 120 wide, the strip starts at 18.625 and the caption
    // at 33.625.
    ViewGeometry::setLeft(captionLabel, ViewGeometry::left(figuresLabel) + (150 - textWidth) / 2);
    // The arrow goes 8 past the caption's 62-wide frame, not past its text.
    ViewGeometry::setCenterX(arrow, ViewGeometry::right(captionLabel) + 8 +
                                        ViewGeometry::width(arrow) / 2);
    ViewGeometry::setCenterY(arrow, ViewGeometry::centerY(captionLabel));
    return panel;
}

QWidget* SPWDirectorHeader::buildInvitation(const SPWDirectorViewModel& model, qreal y) {
    const qreal w = width();
    QWidget* block = makeView(QRectF(0, y, w, 125), SPWPageGrey, this);
    block->setObjectName(QStringLiteral("invitationView"));
    // The class count picks both the prompt and the button title: with classes the block asks for
    // teachers, without them for a class. The home's showInvitationView uses the same test to
    // choose the screen the button opens.
    const bool hasClasses = model.countOfClass() > 0;
    Label* prompt = spw_makeLabel(hasClasses ? QStringLiteral("您的幼儿园的老师数为0")
                                             : QStringLiteral("您的幼儿园班级数为0"),
                                  PromptFace.font(), SPWMidText, block);
    prompt->setAlignment(Qt::AlignCenter);
    ViewGeometry::setFrame(prompt, QRectF(0, 25, w, 30));
    Button* button = makeTapArea(QRectF(10, 60, w - 20, 45), block, m_actions.invitation);
    button->setObjectName(QStringLiteral("invitationButton"));
    button->setTitle(hasClasses ? QStringLiteral("邀请老师") : QStringLiteral("创建班级"));
    button->setTitleFont(InvitationButtonFace.font());
    button->setTitleColor(SPWInvitationBlue);
    ViewGeometry::setBackgroundColor(button, Qt::white);
    ViewGeometry::setBorder(button, 1, SPWMainColor);
    ViewGeometry::setCornerRadius(button, 3);
    return block;
}
