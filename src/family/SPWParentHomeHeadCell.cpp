/*
 * Fills the parent home's first row from one child dictionary and lays it out by hand from the
 * cell's size. updateCellWithData sets the texts and reloads the picture when its address changed
 * or no blur has landed yet. It rebuilds the teacher tiles only when the teacher array differs,
 * and sets the marks and the strip's visibility from the status. setIsAudit then gives the strip
 * its height, and each step ends in layoutSubviews, which stacks the name, marks and lines and
 * gives no room to hidden ones. The blur is made on a pool thread and applied on the main thread
 * only if the cell still exists and still shows that address.
 */
#include "family/SPWParentHomeHeadCell.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "common/SPWTools.h"
#include "family/SPWParentHomeRows.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWActionControl.h"
#include "widgets/SPWArtworkList.h"
#include "widgets/SPWSystemText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QThreadPool>

namespace {
constexpr QColor StripShade = spw_veil(51);
// The head sits at x 15 and is 66 wide, so text starting at 96 leaves a 15-point gap after it.
constexpr qreal TextLeft = 96;
constexpr qreal HeadTop = 18;
constexpr qreal HeadSide = 66;
constexpr SPWFace NameFace{18, true};
constexpr SPWFace SchoolFace{13};
constexpr SPWFace LineFace{12}; // food and leave
constexpr SPWFace MarkFace{11};
constexpr SPWFace PromptFace{15};

// Labels let mouse events through, so touches reach the cell and the tiles beneath them.
Label* whiteLabel(const SPWFace& face, QWidget* parent) {
    auto* label = new Label(parent);
    label->setFont(face.font());
    label->setTextColor(Qt::white);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Marks start hidden; updateCellWithData shows them, and layoutSubviews moves the next mark along
// only for visible ones.
Label* markLabel(const QString& text, QWidget* parent) {
    Label* label = whiteLabel(MarkFace, parent);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    ViewGeometry::setBorder(label, 0.5, SPWMainColor);
    ViewGeometry::setCornerRadius(label, 2);
    ViewGeometry::setBackgroundColor(label, spw_withAlpha(SPWMainColor, 150));
    label->hide();
    return label;
}

// The height a label of this width needs for its text.
qreal fittedHeight(Label* label, qreal width) {
    // Wrapping is turned on first so that the height reflects the text wrapped at that width.
    label->setWordWrap(true);
    return label->heightForWidth(int(width));
}

QDateTime secondsToDate(const QJsonValue& value) {
    // Dates arrive as whole seconds since the epoch, read through Values::integerValue.
    return QDateTime::fromSecsSinceEpoch(Values::integerValue(value));
}
} // namespace

SPWArtworkList SPWParentHomeHeadCell::artwork() {
    // Adds the tiles' own faces and pictures, since configTeachers makes SPWActionControl tiles
    // inside this cell.
    SPWArtworkList list{{NameFace, SchoolFace, LineFace, MarkFace, PromptFace},
                        {{QString(SPWAvatarPlaceholder)}}};
    list += SPWActionControl::artwork();
    return list;
}

SPWParentHomeHeadCell::SPWParentHomeHeadCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    // A clear cell: the home's own copy of the picture, behind the rows, shows through. The
    // blurred copy is kept on the hidden background view.
    ViewGeometry::setBackgroundColor(this, Qt::transparent);
    m_backgroundImageView = new ImageView(this);
    m_backgroundImageView->setObjectName(QStringLiteral("headBackground"));
    m_backgroundImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_backgroundImageView->hide();
    configView();
}

void SPWParentHomeHeadCell::configView() {
    m_headView = new QWidget(this);
    // The white ring is a 66-square circle, 18 from the top, with a radius of half its side; the
    // picture inside is inset 3 on each side and rounded to match.
    ViewGeometry::setFrame(m_headView, QRectF(15, HeadTop, HeadSide, HeadSide));
    ViewGeometry::setBorder(m_headView, 1.0, SPWMainColor);
    ViewGeometry::setCornerRadius(m_headView, HeadSide / 2);
    ViewGeometry::setBackgroundColor(m_headView, Qt::white);
    m_headImageView = new ImageView(m_headView);
    m_headImageView->setObjectName(QStringLiteral("childHead"));
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFill);
    ViewGeometry::setFrame(m_headImageView, QRectF(3, 3, HeadSide - 6, HeadSide - 6));
    ViewGeometry::setCornerRadius(m_headImageView, (HeadSide - 6) / 2);
    // The child's picture is asked for again at every fill until it shows, even where its address
    // once answered something that was no picture (a portal's page, a cut file): the parent would
    // otherwise see the placeholder until the app starts again.
    m_headImageView->setRetriesFailed(true);

    m_nameLabel = whiteLabel(NameFace, this);
    m_nameLabel->setObjectName(QStringLiteral("childName"));
    m_graduateLabel = markLabel(QStringLiteral("已毕业"), this);
    m_classDeletedLabel = markLabel(QStringLiteral("班级已删除"), this);
    m_gardenNameAndClassNameLabel = whiteLabel(SchoolFace, this);

    m_foodProhibitView = new QWidget(this);
    m_foodProhibitLabel = whiteLabel(LineFace, m_foodProhibitView);
    m_leaveRecordView = new QWidget(this);
    m_leaveRecordLabel = whiteLabel(LineFace, m_leaveRecordView);

    m_backView = new QWidget(this);
    ViewGeometry::setBackgroundColor(m_backView, StripShade);
    m_scrollView = new ScrollView(m_backView);
    m_scrollView->setObjectName(QStringLiteral("teacherStrip"));
    // The prompt lives in the strip's back view, so it takes the strip's place; SetChildStatus
    // raises it above the tile scroll view.
    m_pPromptLabel = whiteLabel(PromptFace, m_backView);
    m_pPromptLabel->setText(
        QStringLiteral("您的孩子已经被老师移除班级，请去子女管理中重新关联班级。"));
    m_pPromptLabel->setNumberOfLines(2);
    m_pPromptLabel->setAlignment(Qt::AlignCenter);
    m_pPromptLabel->hide();
    layoutSubviews();
}

// Hiding takes both lines out of layoutSubviews' stacking, while their frames are still set.
void SPWParentHomeHeadCell::hideChildInfo(bool hide) {
    m_foodProhibitView->setHidden(hide);
    m_leaveRecordView->setHidden(hide);
    if (hide)
        m_gardenNameAndClassNameLabel->setText(QStringLiteral("审核中"));
}

void SPWParentHomeHeadCell::updateCellWithData(const QJsonObject& childInfo) {
    // text() treats missing, empty and "(null)" values as absent and turns numbers into text, so
    // each key read below may come back as std::nullopt.
    const auto text = [&](const char* key) {
        return SPWParentHomeRows::text(childInfo, QString::fromLatin1(key));
    };
    const QString address = text("headIcon").value_or(QString());
    // Reloads when the address changed or no blur has landed yet, so a failed or unfinished load
    // is tried again at the next fill; the same address with a finished blur skips the load.
    if (m_gaussianImage.isNull() || m_headIcon != address)
        loadPicture(address);

    // The alias wins over the child's name; with neither, the label keeps its previous text.
    if (const std::optional<QString> name =
            text("aliasName") ? text("aliasName") : text("childName"))
        m_nameLabel->setText(QStringLiteral("%1").arg(*name));
    m_gardenNameAndClassNameLabel->setText(QStringLiteral("%1 | %2").arg(
        text("schoolName").value_or(QString()), text("className").value_or(QString())));
    const std::optional<QString> food = text("foodProhibited");
    m_foodProhibitLabel->setText(food ? QStringLiteral("食物禁忌：%1").arg(*food)
                                      : QStringLiteral("食物禁忌：无"));
    // The leave line is built only when a start time exists; leaveMessage reads the end time, type
    // and read state itself.
    m_leaveRecordLabel->setText(text("startTime") ? leaveMessage(childInfo)
                                                  : QStringLiteral("请假记录：无"));
    // An absent "teachers" key becomes an empty array, which removes any tiles shown.
    configTeachers(childInfo.value(QStringLiteral("teachers")).toArray());

    m_graduateLabel->setVisible(
        Values::truthValue(childInfo.value(QStringLiteral("is_graduation"))));
    const qint64 status = Values::integerValue(childInfo.value(QStringLiteral("status")));
    const QJsonValue className = childInfo.value(QStringLiteral("className"));
    // A class counts as deleted only for status 1 with className present as an empty string; a
    // missing className does not count. Example: status 1 with className "" shows the mark and
    // hides the tiles.
    const bool classDeleted = status == 1 && className.isString() && className.toString().isEmpty();
    m_classDeletedLabel->setVisible(classDeleted);
    // Status 4 hides both the tiles and their shaded back; a deleted class hides only the tiles
    // and leaves the shaded strip.
    m_scrollView->setHidden(classDeleted || status == 4);
    m_backView->setHidden(status == 4);
    // Laid out again after the visibility changes, because marks and lines shift by what is
    // visible.
    layoutSubviews();
}

QString SPWParentHomeHeadCell::leaveMessage(const QJsonObject& childInfo) {
    const QDateTime start = secondsToDate(childInfo.value(QStringLiteral("startTime")));
    const QDateTime end = secondsToDate(childInfo.value(QStringLiteral("endTime")));
    const QJsonValue type = childInfo.value(QStringLiteral("type"));
    // The type is compared by its described text against "1"; any other value, a missing one
    // included, gives the other leave wording.
    const bool sick = Values::describe(type) == QLatin1String("1");
    // The pieces are, in order: the start date as MM.dd, the leave type, the day count from
    // SPWTools::daysBetween, and on a new line the teacher's read state.
    return QStringLiteral("请假记录：%1%2%3\n老师%4")
        .arg(SPWTools::timeString(start, QStringLiteral("MM.dd")),
             sick ? QStringLiteral("病假") : QStringLiteral("事假"),
             SPWTools::daysBetween(start, end),
             Values::truthValue(childInfo.value(QStringLiteral("isRead")))
                 ? QStringLiteral("已读")
                 : QStringLiteral("未读"));
}

void SPWParentHomeHeadCell::setIsAudit(bool isAudit) {
    // The strip is 68 high for an approved member and 0 otherwise; layoutSubviews pins it to the
    // cell's bottom at that height.
    m_teacherViewHeight = isAudit ? TeacherStripHeight : 0;
    // Without room the strip shows nothing; with room the child's status decided.
    if (!isAudit)
        m_scrollView->hide();
    layoutSubviews();
}

void SPWParentHomeHeadCell::SetChildStatus(qint64 status) {
    // Only status 3 shows the prompt; raising it keeps it above the tile scroll view that shares
    // the back view.
    m_pPromptLabel->setVisible(status == 3);
    if (status == 3)
        m_pPromptLabel->raise();
}

void SPWParentHomeHeadCell::loadPicture(const QString& address) {
    // The address is recorded before loading so that a blur finishing for an older address can be
    // recognised and dropped.
    m_headIcon = address;
    QPointer<SPWParentHomeHeadCell> weakSelf(this);
    // The placeholder shows until the picture arrives; the callback blurs only a non-null image
    // with no error, and only while the cell still exists.
    m_headImageView->setImageUrl(
        QUrl(address), ImageLibrary::image(QString(SPWAvatarPlaceholder)),
        [weakSelf, address](const Image& image, const OptionalError& error, const QUrl&) {
            if (weakSelf && !error && !image.isNull())
                weakSelf->blur(image, address);
        });
}

void SPWParentHomeHeadCell::blur(const Image& picture, const QString& address) {
    // Made here, read only back on the main thread: the worker never touches the cell.
    QPointer<SPWParentHomeHeadCell> weakSelf(this);
    QThreadPool::globalInstance()->start([weakSelf, picture, address] {
        // Runs off the main thread on the picture and address captured by value; the QPointer is
        // only tested back on the main thread.
        const Image blurred = SPWTools::gaussianImage(picture, BlurRadius);
        // Queued to the application object, so the assignment runs in the main thread's event
        // loop.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weakSelf, blurred, address] {
                // A closed screen, or a cell that has moved on to another picture, keeps
                // what it shows.
                if (!weakSelf || weakSelf->m_headIcon != address)
                    return;
                weakSelf->m_gaussianImage = blurred;
                weakSelf->m_backgroundImageView->setImage(blurred);
            },
            Qt::QueuedConnection);
    });
}

void SPWParentHomeHeadCell::configTeachers(const QJsonArray& teachers) {
    // The same array as last time keeps the tiles; the first call always builds, since nothing has
    // been stored yet.
    if (m_shownTeachers == teachers)
        return;
    m_shownTeachers = teachers;
    // Old tiles are deleted before new ones are made, so tiles never pile up in the strip.
    qDeleteAll(m_teacherViewArray);
    m_teacherViewArray.clear();
    const qreal stripHeight = TeacherStripHeight;
    // Tiles start 14 in and step 66 apart; each is 40 wide, placed 6 from the strip's top and 12
    // shorter than the strip.
    qreal x = 14;
    for (int i = 0; i < teachers.size(); ++i) {
        const QJsonObject teacher = teachers.at(i).toObject();
        // A teacher the director has not approved yet keeps its place in the numbering.
        if (Values::describe(teacher.value(QStringLiteral("auditStatus"))) == QLatin1String("0"))
            continue;
        auto* tile =
            new SPWActionControl(QRectF(x, 6, 40, stripHeight - 12), m_scrollView->contentView());
        tile->setObjectName(QStringLiteral("teacherTile%1").arg(i));
        tile->setTextColor(Qt::white);
        // The tag holds 1000 plus the index in "teachers", with skipped teachers still counted, so
        // the third entry reports 2 even when the first was skipped.
        ViewGeometry::setTag(tile, 1000 + i);
        const std::optional<QString> icon =
            SPWParentHomeRows::text(teacher, QStringLiteral("headIcon"));
        tile->updateControlWithURL(
            icon ? QUrl(*icon) : QUrl(),
            SPWParentHomeRows::text(teacher, QStringLiteral("name")).value_or(QString()));
        // The tile is a child of the strip's content view and is deleted at the next rebuild,
        // together with this connection.
        tile->addTouchUpInside([this, tile] { controlAction(tile); });
        tile->show();
        m_teacherViewArray.append(tile);
        x += 66;
    }
    // Content width is the last step less 12. Three tiles end with x at 212, giving 200, which is
    // 14 past the last tile's right edge at 186; with no tiles it is 2.
    m_scrollView->setContentSize(QSizeF(x - 12, stripHeight));
}

void SPWParentHomeHeadCell::controlAction(SPWActionControl* control) {
    // Without a callback a tap does nothing; with one, the callback gets the tag less 1000.
    if (m_callback)
        m_callback(ViewGeometry::tag(control) - 1000);
}

void SPWParentHomeHeadCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWParentHomeHeadCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    ViewGeometry::setFrame(m_backgroundImageView, QRectF(0, 0, w, h));

    // Text runs from 96 to 15 short of the right edge and never goes negative; a width of 375
    // gives 264.
    const qreal textWidth = std::max<qreal>(0, w - TextLeft - 15);
    // The name gets its natural width plus 2 but leaves 70 for the marks, so a width of 375 allows
    // at most 194.
    const qreal nameWidth =
        std::min<qreal>(m_nameLabel->sizeHint().width() + 2, std::max<qreal>(0, textWidth - 70));
    ViewGeometry::setFrame(m_nameLabel, QRectF(TextLeft, HeadTop, nameWidth, 24));
    m_nameLabel->setAdjustsFontSizeToFitWidth(true);
    // Marks follow the name 6 apart. A hidden mark still gets a frame but takes no room, so the
    // class-deleted mark moves left when the graduation mark is hidden.
    qreal markLeft = TextLeft + nameWidth + 6;
    for (Label* mark : {m_graduateLabel, m_classDeletedLabel}) {
        const qreal markWidth = mark->sizeHint().width() + 8;
        ViewGeometry::setFrame(mark, QRectF(markLeft, HeadTop + 4, markWidth, 16));
        if (mark->isVisibleTo(this))
            markLeft += markWidth + 4;
    }
    ViewGeometry::setFrame(m_gardenNameAndClassNameLabel,
                           QRectF(TextLeft, HeadTop + 27, textWidth, 18));
    m_gardenNameAndClassNameLabel->setAdjustsFontSizeToFitWidth(true);

    // Lines start 49 below the head's top, each capped at 34 high and 3 apart. A hidden line takes
    // no room, so with the food line hidden the leave line moves up.
    qreal y = HeadTop + 49;
    for (auto [view, label] : {std::pair{m_foodProhibitView, m_foodProhibitLabel},
                               std::pair{m_leaveRecordView, m_leaveRecordLabel}}) {
        const qreal height = std::min<qreal>(fittedHeight(label, textWidth), 34);
        ViewGeometry::setFrame(view, QRectF(TextLeft, y, textWidth, height));
        ViewGeometry::setFrame(label, QRectF(0, 0, textWidth, height));
        if (view->isVisibleTo(this))
            y += height + 3;
    }

    // The strip sits at the bottom with the height setIsAudit chose; at 0, the strip, its tiles
    // and the prompt take no room.
    ViewGeometry::setFrame(m_backView, QRectF(0, h - m_teacherViewHeight, w, m_teacherViewHeight));
    ViewGeometry::setFrame(m_scrollView, QRectF(0, 0, w, m_teacherViewHeight));
    ViewGeometry::setFrame(m_pPromptLabel, QRectF(10, 0, w - 20, m_teacherViewHeight));
}
