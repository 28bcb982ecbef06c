/*
 * Builds the teacher home's header from a view model: the constructor stacks fixed-height rows
 * from top to bottom, adds one-point grey rules and a 9-point gap between groups, and then sets
 * its own height to the total. Each create method returns an unparented row built at m_width. Rows
 * that react to taps are white Buttons whose pictures and labels let mouse events through, and
 * each tap calls the matching function in m_actions. The leave row compares today's count with the
 * count stored under LeaveCountKey to decide whether its red mark shows. artwork() gathers the
 * faces and picture names used here together with the class grid's header artwork.
 */
#include "school/SPWTeacherClassHeader.h"

#include "common/SPWPalette.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "school/SPWClassGrid.h"
#include "school/SPWTeacherHomeViewModel.h"
#include "widgets/SPWSystemText.h"

#include <QFontMetricsF>
#include <cmath>

namespace {
const QColor LifeRecordPurple(154, 120, 210);
const QColor GrowthGreen(147, 207, 93);

// What the rows draw; artwork() lists each of them.
constexpr SPWFace ClassNameFace{15, true};
constexpr SPWFace BirthdayFace{12, true};
constexpr SPWFace LeaveTitleFace{14, true};
// The plain face the leave mark's place is measured in, also the invitation's text.
constexpr SPWFace PlainFace{14};
constexpr SPWFace ActionFace{16, true};
constexpr SPWFace InvitationButtonFace{16};
constexpr QLatin1StringView ClassNamePicture{"banjimingcheng"};
constexpr QLatin1StringView BirthdayPicture{"laoshibanji-shengri"};
constexpr QLatin1StringView LeavePicture{"yuanzhangbanjizhuye-qingjiajilu"};
constexpr QLatin1StringView LiveRecordPicture{"laoshibanji-shenghuojilu"};
constexpr QLatin1StringView GrowRecordPicture{"laoshibanji-chengzhangdianji"};

// A picture at its own size.
ImageView* makeImage(const Image& image, QWidget* parent) {
    auto* view = new ImageView(parent);
    view->setImage(image);
    ViewGeometry::setFrame(view, QRectF(QPointF(0, 0), image.size()));
    return view;
}

QWidget* makeLine(const QRectF& frame, const QColor& color, QWidget* parent) {
    auto* line = new QWidget(parent);
    ViewGeometry::setFrame(line, frame);
    ViewGeometry::setBackgroundColor(line, color);
    return line;
}

// A white area that answers a tap; what it shows lies on it and lets the taps through.
Button* makeTapArea(const QRectF& frame, QWidget* parent) {
    auto* area = new Button(parent);
    ViewGeometry::setFrame(area, frame);
    ViewGeometry::setBackgroundColor(area, Qt::white);
    return area;
}

// Lets presses on this view reach the Button beneath it, so tapping a row's picture or text still
// triggers the row.
void passTapsThrough(QWidget* view) {
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal textWidth(const QString& text, const QFont& font) {
    // Rounded up to a whole point so that a frame of this width holds the whole text.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}
} // namespace

SPWArtworkList SPWTeacherClassHeader::artwork() {
    // The first brace holds the faces and the second the picture names; the grid's header artwork
    // is appended after them.
    SPWArtworkList list{
        {ClassNameFace, BirthdayFace, LeaveTitleFace, PlainFace, ActionFace, InvitationButtonFace},
        {{ClassNamePicture},
         {BirthdayPicture},
         {LeavePicture},
         {LiveRecordPicture},
         {GrowRecordPicture}}};
    list += SPWClassGrid::headerArtwork();
    return list;
}

SPWTeacherClassHeader::SPWTeacherClassHeader(const SPWTeacherHomeViewModel& model, qreal width,
                                             qreal emptyClassHeight, Actions actions,
                                             QWidget* parent)
    : QWidget(parent)
    , m_width(width)
    , m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("classHeader"));
    // The height starts at 0 and is set once every row has been stacked.
    ViewGeometry::setFrame(this, QRectF(0, 0, width, 0));
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);

    qreal y = 0;
    // Reparents a row to the header, places it at the running y at full width with the given
    // height, and advances y. Rows are therefore ordered by call order: name 0–42, teacher strip
    // 42–136, birthday row 136–173.
    const auto stack = [&](QWidget* row, qreal height) {
        row->setParent(this);
        ViewGeometry::setFrame(row, QRectF(0, y, width, height));
        y += height;
        return row;
    };
    // A one-point grey rule at y that also uses one point of height.
    const auto sectionLine = [&] {
        makeLine(QRectF(0, y, width, 1), SPWLineGrey, this);
        y += 1;
    };

    stack(createClassNameView(model), 42)->setObjectName(QStringLiteral("classNameRow"));
    stack(createTeacherListView(model), 94)->setObjectName(QStringLiteral("teacherStrip"));
    QWidget* stripLine = createSeplineWithWidth(width - 20);
    stripLine->setParent(this);
    // Inset by 10 on both sides and drawn over the strip's last half point, at 135.5, rather than
    // below it, so y does not move.
    ViewGeometry::setFrame(stripLine, QRectF(10, y - 0.5, width - 20, 0.5));
    stack(createBirthdayView(model), 37);
    sectionLine();
    // A 9-point gap in the header's grey sits between two rules: a rule at 173, the gap from 174
    // to 183, a rule at 183, and the leave row from 184.
    y += 9;
    sectionLine();

    QWidget* leaveRow = createLeaveInfoView(model);
    // The leave row decides its own height (40 without leave, 45 with leave), so its height is
    // read back instead of being fixed here.
    stack(leaveRow, ViewGeometry::height(leaveRow));
    // With leave, a full rule follows the row. Without leave, a half-point separator overlaps the
    // row's bottom and adds no height.
    if (model.leaveCount() > 0) {
        sectionLine();
    } else {
        QWidget* line = createSeplineWithWidth(width);
        line->setParent(this);
        ViewGeometry::setFrame(line, QRectF(0, y - 0.5, width, 0.5));
    }
    stack(createActionView(model), 80);
    sectionLine();

    // A class with children gets the count row. For an empty class, the total is raised to
    // emptyClassHeight only when it is shorter; for example, rows ending at 400 with
    // emptyClassHeight 600 give a 600-high header, and the space below the invitation shows the
    // header's grey.
    if (model.countOfChildren() > 0) {
        stack(createChildCountView(model), 38);
        sectionLine();
    } else {
        stack(createInvitationView(model), 110);
        // An empty class: the invitation fills the screen.
        y = std::max(y, emptyClassHeight);
    }
    ViewGeometry::setHeight(this, y);
}

QWidget* SPWTeacherClassHeader::createSeplineWithWidth(qreal width) {
    // The line is returned unparented and half a point tall; each caller reparents and places it.
    QWidget* line = makeLine(QRectF(0, 0, width, 0.5), SPWSeparatorGrey, nullptr);
    line->setObjectName(QStringLiteral("sepline"));
    return line;
}

QWidget* SPWTeacherClassHeader::createClassNameView(const SPWTeacherHomeViewModel& model) {
    const qreal width = m_width;
    auto* row = new QWidget;
    ViewGeometry::setFrame(row, QRectF(0, 0, width, 42));
    ViewGeometry::setBackgroundColor(row, Qt::white);

    // The picture and the name, centred together below a 4-point margin.
    const Image picture = ImageLibrary::image(ClassNamePicture);
    const QFont font = ClassNameFace.font();
    Label* name = spw_makeLabel(model.className(), font, SPWDarkText, row);
    name->setObjectName(QStringLiteral("classNameLabel"));
    const qreal nameWidth =
        std::min(textWidth(name->text(), font) + 2, width - 40 - picture.size().width());
    const qreal contentWidth = picture.size().width() + 10 + nameWidth;
    ImageView* icon = makeImage(picture, row);
    // The left edge that centres the picture and the name together. With width 375, a 20-wide
    // picture and a 100-wide name, the content is 130 wide and starts at 122.5.
    ViewGeometry::setLeft(icon, (width - contentWidth) / 2);
    // Centres the picture in the 38 points below the 4-point top margin, at 4 + 19 = 23.
    ViewGeometry::setCenterY(icon, 4 + (42 - 4) / 2.0);
    ViewGeometry::setFrame(name, QRectF(ViewGeometry::right(icon) + 10, 4, nameWidth, 38));
    name->setAdjustsFontSizeToFitWidth(true);

    QWidget* line = createSeplineWithWidth(width - 20);
    line->setParent(row);
    ViewGeometry::setFrame(line, QRectF(10, 42 - 0.5, width - 20, 0.5));
    return row;
}

QWidget* SPWTeacherClassHeader::createTeacherListView(const SPWTeacherHomeViewModel& model) {
    // The teacher strip comes from the class grid; a tap on a teacher reports that teacher's index
    // to m_actions.teacher.
    return SPWClassGrid::makeTeacherStrip(m_width, model, QStringLiteral("teacherScroll"), false,
                                          m_actions.teacher);
}

QWidget* SPWTeacherClassHeader::createBirthdayView(const SPWTeacherHomeViewModel& model) {
    const qreal width = m_width;
    // The whole 37-high row is the button. Its tap is connected further down only when there is a
    // note.
    Button* row = makeTapArea(QRectF(0, 0, width, 37), nullptr);
    row->setObjectName(QStringLiteral("birthdayRow"));
    ImageView* icon = makeImage(ImageLibrary::image(BirthdayPicture), row);
    ViewGeometry::setFrame(icon, QRectF(QPointF(10, 14), icon->image().size()));
    passTapsThrough(icon);

    const QFont font = BirthdayFace.font();
    Label* caption = spw_makeLabel(QStringLiteral("本月生日提醒:"), font, SPWMidText, row);
    // The caption has a fixed width of 80. The note starts 3 points after it and runs to 10 points
    // from the right edge.
    ViewGeometry::setFrame(caption, QRectF(ViewGeometry::right(icon) + 5, 14, 80, 12));
    const std::optional<QString> note = model.birthdayNote();
    Label* text =
        spw_makeLabel(note.value_or(QStringLiteral("最近没有孩子过生日")), font, SPWMidText, row);
    text->setObjectName(QStringLiteral("birthdayNoteLabel"));
    const qreal left = ViewGeometry::right(caption) + 3;
    // Bold 12 whatever the note's length: a long note is cut at the label's end, as a note
    // shrunk to fit several names would no longer be readable.
    ViewGeometry::setFrame(text, QRectF(left, 14, width - 10 - left, 12));
    // Each label gets its own white background and passes taps down to the row.
    for (Label* label : {caption, text}) {
        ViewGeometry::setBackgroundColor(label, Qt::white);
        passTapsThrough(label);
    }
    // Without a birthday note the row is inert, because nothing is connected to its tap.
    if (note)
        row->addTouchUpInside(m_actions.birthdays);
    return row;
}

QWidget* SPWTeacherClassHeader::createLeaveInfoView(const SPWTeacherHomeViewModel& model) {
    const qreal width = m_width;
    // Built at 45 high; the no-leave branch shrinks it to 40. The leave list opens on any tap,
    // whether or not there is leave.
    Button* row = makeTapArea(QRectF(0, 0, width, 45), nullptr);
    row->setObjectName(QStringLiteral("leaveRow"));
    row->addTouchUpInside(m_actions.leaveList);

    // What the row says, left-aligned in a 200 × 40 box at (10, 0).
    auto* box = new QWidget(row);
    ViewGeometry::setFrame(box, QRectF(10, 0, 200, 40));
    passTapsThrough(box);
    ImageView* icon = makeImage(ImageLibrary::image(LeavePicture), box);
    ViewGeometry::setCenterY(icon, 20);
    const int count = model.leaveCount();
    const QString title = count == 0 ? QStringLiteral("今日没有假条需要批阅")
                                     : QStringLiteral("今日有%1张请假条").arg(count);
    Label* titleLabel = spw_makeLabel(title, LeaveTitleFace.font(), SPWDarkText, box);
    titleLabel->setObjectName(QStringLiteral("leaveTitleLabel"));
    const qreal titleLeft = ViewGeometry::right(icon) + 5;
    ViewGeometry::setFrame(titleLabel, QRectF(titleLeft, 0, 200 - titleLeft, 40));

    // The mark is created hidden at a placeholder position on every build, so redDotView() is set
    // even without leave. Further down it is only moved and possibly shown.
    m_pRedDotView = new QWidget(row);
    m_pRedDotView->setObjectName(QStringLiteral("leaveRedDot"));
    ViewGeometry::setFrame(m_pRedDotView, QRectF(100, 10, 6, 6));
    ViewGeometry::setBackgroundColor(m_pRedDotView, Qt::red);
    ViewGeometry::setCornerRadius(m_pRedDotView, 3);
    passTapsThrough(m_pRedDotView);
    m_pRedDotView->hide();

    UserDefaults defaults = UserDefaults::standard();
    if (count == 0) {
        // With no leave today the stored count returns to 0, so the next time any leave appears
        // (stored 0 < count 1) the mark shows again.
        defaults.setValue(LeaveCountKey, 0);
        ViewGeometry::setHeight(row, 40);
        return row;
    }
    // The mark follows the title, measured as the plain font lays it out.
    const QSizeF measured = QFontMetricsF(PlainFace.font())
                                .boundingRect(QRectF(0, 0, 200, 100), Qt::TextWordWrap, title)
                                .size();
    ViewGeometry::setFrame(m_pRedDotView, QRectF(measured.width() + 30, 10, 6, 6));
    // Absent reads as 0.
    const qint64 seen = defaults.value(LeaveCountKey).toLongLong();
    // The mark shows while the stored count is below today's count, for example 2 stored and 3
    // requests today. Otherwise the stored value is set to today's count, which also lowers it
    // when the count has fallen, for example from 5 stored to 3.
    if (seen < count)
        m_pRedDotView->show();
    else
        defaults.setValue(LeaveCountKey, count);

    // The class grid adds the avatars of the children on leave to this row.
    SPWClassGrid::addLeaveAvatars(row, model, 22);
    return row;
}

QWidget* SPWTeacherClassHeader::createActionView(const SPWTeacherHomeViewModel&) {
    const qreal width = m_width;
    auto* row = new QWidget;
    ViewGeometry::setFrame(row, QRectF(0, 0, width, 80));
    ViewGeometry::setBackgroundColor(row, Qt::white);
    // One half of the action row: its object name, picture, caption, caption colour and tap
    // action.
    struct Half {
        QString name;
        QLatin1StringView picture;
        QString text;
        QColor color;
        std::function<void()> action;
    };
    const Half halves[] = {
        {QStringLiteral("postLiveRecordButton"), LiveRecordPicture, QStringLiteral("发表生活记录"),
         LifeRecordPurple, m_actions.postLiveRecord},
        {QStringLiteral("postGrowRecordButton"), GrowRecordPicture, QStringLiteral("发表交流记录"),
         GrowthGreen, m_actions.postGrowRecord},
    };
    const qreal half = width / 2;
    // Two half-width tap areas side by side. In each, the picture's right edge sits 17 from the
    // half's edge and the picture is centred vertically; the caption runs from x 10 to 15 points
    // before the picture and shrinks its font if needed.
    for (int i = 0; i < 2; ++i) {
        Button* area = makeTapArea(QRectF(i * half, 0, half, 80), row);
        area->setObjectName(halves[i].name);
        ImageView* icon = makeImage(ImageLibrary::image(halves[i].picture), area);
        ViewGeometry::setRight(icon, half - 17);
        ViewGeometry::setCenterY(icon, 40);
        passTapsThrough(icon);
        Label* label = spw_makeLabel(halves[i].text, ActionFace.font(), halves[i].color, area);
        ViewGeometry::setFrame(label, QRectF(10, 0, ViewGeometry::left(icon) - 15 - 10, 80));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAdjustsFontSizeToFitWidth(true);
        passTapsThrough(label);
        area->addTouchUpInside(halves[i].action);
    }
    // A half-point divider at the middle, drawn over the boundary between the two halves.
    makeLine(QRectF(half, 0, 0.5, 80), SPWSeparatorGrey, row);
    return row;
}

QWidget* SPWTeacherClassHeader::createChildCountView(const SPWTeacherHomeViewModel& model) {
    // The count of children is built by the class grid at the header's width.
    return SPWClassGrid::makeChildCountRow(m_width, model, 10);
}

QWidget* SPWTeacherClassHeader::createInvitationView(const SPWTeacherHomeViewModel&) {
    const qreal width = m_width;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("invitationBlock"));
    ViewGeometry::setFrame(block, QRectF(0, 0, width, 110));
    ViewGeometry::setBackgroundColor(block, SPWPageGrey);
    Label* label =
        spw_makeLabel(QStringLiteral("您的班级还没有学生"), PlainFace.font(), SPWMidText, block);
    label->setAlignment(Qt::AlignCenter);
    ViewGeometry::setFrame(label, QRectF(0, 5, width, 55));
    auto* invite = new Button(block);
    invite->setObjectName(QStringLiteral("invitationButton"));
    invite->setTitle(QStringLiteral("邀请家长"));
    invite->setTitleColor(SPWMainColor);
    invite->setTitleFont(InvitationButtonFace.font());
    // The button sits directly under the label: the label spans 5–60 and the button 60–105 inside
    // the 110-high block.
    ViewGeometry::setFrame(invite, QRectF(10, ViewGeometry::bottom(label), width - 20, 45));
    ViewGeometry::setBackgroundColor(invite, Qt::white);
    ViewGeometry::setBorder(invite, 1, SPWInvitationBlue);
    ViewGeometry::setCornerRadius(invite, 2);
    invite->addTouchUpInside(m_actions.invitation);
    return block;
}
