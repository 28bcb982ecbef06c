/*
 * Lays out and paints one review card. It holds avatars, the child and parent names with class and
 * relation tags, ratings, the review text and date, then either a reply box or a footer left free
 * for a button. One static layout routine both measures and places: called without a cell it only
 * returns the height, so heightFor and the frames set by relayout always agree. configure and
 * resizeEvent both relayout. The paint handler draws the card, tags and reply box from rectangles
 * stored by the last layout.
 */
#include "records/SPWDirectorReviewTableCell.h"

#include "common/SPWPalette.h"
#include "models/SPWReview.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <utility>

namespace {
constexpr QColor ClassTagText{30, 140, 170};
constexpr QColor RelationTagText{210, 120, 20};
constexpr QColor ClassTagFill{230, 247, 251};
constexpr QColor RelationTagFill{255, 243, 228};
constexpr qreal Side = 12;
constexpr qreal Inner = 15;
constexpr qreal ChildSide = 40;
constexpr qreal ParentSide = 24;
constexpr qreal ButtonHeight = 28;

using Parts = SPWReviewCellParts;

// Split into 9-point margins on each side of a tag label.
constexpr qreal TagEnds = 18; // a tag's rounded ends, beside its text
constexpr qreal TagGap = 8;

// A label as wide as its text (plus its height, for the rounded ends of a tag).
qreal tagWidth(const Label* label) {
    // An empty tag takes no width, and shareRow then drops the gap before it too.
    if (label->text().isEmpty())
        return 0;
    // A text 36.2 wide gives 37 + 18 = 55.
    return std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())) + TagEnds;
}

qreal naturalWidth(const Label* label) {
    return QFontMetricsF(label->font()).horizontalAdvance(label->text()) + 2;
}

// A name and the tag after it, each as wide as its text while both fit the room; where they do
// not, the one that needs less than half keeps its width and the other ends in "…" in the rest,
// else each gets half, so that neither runs off the card nor loses its place.
std::pair<qreal, qreal> shareRow(qreal name, qreal tag, qreal room) {
    // With room 200, name 150 and tag 60, free is 192 and 210 does not fit. Half is 96; the tag
    // fits in half, so the name gets 132 and the tag 60. With name 150 and tag 120, each gets 96.
    const qreal free = std::max<qreal>(0, room - (tag > 0 ? TagGap : 0));
    if (name + tag <= free)
        return {name, tag};
    const qreal half = free / 2;
    if (name <= half)
        return {name, free - name};
    if (tag <= half)
        return {free - tag, tag};
    return {half, half};
}
} // namespace

SPWDirectorReviewTableCell::SPWDirectorReviewTableCell(QWidget* parent)
    : SPWDirectorReviewTableCell(true, QStringLiteral("SPWDirectorReviewCellIdentifier"), parent) {
}

SPWDirectorReviewTableCell::SPWDirectorReviewTableCell(bool withReply,
                                                       const QString& reuseIdentifier,
                                                       QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_withReply(withReply) {
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);
    m_childAvatar = SPWHeadButton::stillAvatar(this);
    m_childAvatar->setObjectName(QStringLiteral("childAvatar"));
    m_parentAvatar = SPWHeadButton::stillAvatar(this);
    m_parentAvatar->setObjectName(QStringLiteral("parentAvatar"));
    m_childName = Parts::makeLabel(this, "childName", 16, SPWFormPage::textColor());
    // The class and the relation sit on tags the cell paints.
    m_className = Parts::makeLabel(this, "className", 12, ClassTagText);
    m_className->setAlignment(Qt::AlignCenter);
    // A text too long for its tag ends in "…" inside the rounded ends.
    m_className->setContentsMargins(int(TagEnds / 2), 0, int(TagEnds / 2), 0);
    m_parentName = Parts::makeLabel(this, "parentName", 13, SPWMidText);
    m_relationship = Parts::makeLabel(this, "relationship", 12, RelationTagText);
    m_relationship->setAlignment(Qt::AlignCenter);
    m_relationship->setContentsMargins(int(TagEnds / 2), 0, int(TagEnds / 2), 0);
    m_parts.addRatings(this);
    m_review = Parts::makeLabel(this, "review", 14, SPWFormPage::textColor(), 0);
    m_reviewDate = Parts::makeLabel(this, "reviewDate", 12, SPWFormPage::hintColor());
    m_parts.addReply(this, withReply);
}

void SPWDirectorReviewTableCell::configure(const SPWReview& review, const QString& relationship,
                                           const QString& datePattern) {
    m_childAvatar->loadAvatar(review.childAvatar().value_or(QString()));
    m_parentAvatar->loadAvatar(review.parentAvatar().value_or(QString()));
    m_childName->setText(review.childName().value_or(QString()));
    m_className->setText(review.className().value_or(QString()));
    m_parentName->setText(review.parentName().value_or(QString()));
    m_relationship->setText(relationship);
    m_parts.setRatings(review);
    m_review->setText(review.suggestion().value_or(QString()));
    m_reviewDate->setText(Parts::dateText(review.createDate(), datePattern));
    m_parts.setReply(review, datePattern);
    // The layout measures the texts just set, so it must run after them.
    relayout();
}

void SPWDirectorReviewTableCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Emptying the tag texts also makes paintEvent skip the tags until configure runs again.
    for (Label* label :
         {m_childName, m_className, m_parentName, m_relationship, m_review, m_reviewDate})
        label->clear();
    m_parts.clear();
    m_childAvatar->loadAvatar(QString());
    m_parentAvatar->loadAvatar(QString());
}

qreal SPWDirectorReviewTableCell::heightFor(const SPWReview& review, bool withReply, qreal width) {
    return layout(width, review.suggestion().value_or(QString()), Parts::replyText(review),
                  withReply, nullptr);
}

qreal SPWDirectorReviewTableCell::layout(qreal width, const QString& review, const QString& reply,
                                         bool withReply, SPWDirectorReviewTableCell* cell) {
    // At width 375, left is 27 and textWidth is 375 − 54 = 321.
    const qreal left = Side + Inner;
    const qreal textWidth = qMax<qreal>(0, width - 2 * left);
    const qreal cardTop = 10;
    qreal y = cardTop + 14;
    // nameLeft is 27 + 40 + 10 = 77, so at width 375 the name row has 375 − 77 − 27 = 271 points
    // of room.
    const qreal nameLeft = left + ChildSide + 10;
    if (cell) {
        ViewGeometry::setFrame(cell->m_childAvatar, QRectF(left, y, ChildSide, ChildSide));
        const auto [nameWidth, classWidth] = shareRow(
            naturalWidth(cell->m_childName), tagWidth(cell->m_className), width - nameLeft - left);
        ViewGeometry::setFrame(cell->m_childName, QRectF(nameLeft, y, nameWidth, 20));
        // The 18-high tag sits one point lower than the 20-high name, centring it.
        ViewGeometry::setFrame(cell->m_className,
                               QRectF(nameLeft + nameWidth + TagGap, y + 1, classWidth, 18));
        ViewGeometry::setFrame(cell->m_parentAvatar,
                               QRectF(nameLeft, y + 22, ParentSide - 6, ParentSide - 6));
        const qreal parentLeft = nameLeft + ParentSide;
        const auto [parentWidth, relationWidth] =
            shareRow(naturalWidth(cell->m_parentName), tagWidth(cell->m_relationship),
                     width - parentLeft - left);
        ViewGeometry::setFrame(cell->m_parentName, QRectF(parentLeft, y + 22, parentWidth, 18));
        ViewGeometry::setFrame(cell->m_relationship, QRectF(parentLeft + parentWidth + TagGap,
                                                            y + 22, relationWidth, 18));
    }
    // The header ends at y 24 + 40 + 12 = 76; the ratings then get 28 points.
    y += ChildSide + 12;
    if (cell)
        cell->m_parts.layoutRatings(left, y, textWidth);
    y += 28;
    const qreal reviewHeight = Parts::textHeight(review, textWidth);
    if (cell)
        ViewGeometry::setFrame(cell->m_review, QRectF(left, y, textWidth, reviewHeight));
    y += reviewHeight + 8;
    if (cell)
        ViewGeometry::setFrame(cell->m_reviewDate, QRectF(left, y + 5, textWidth - 80, 18));
    QRectF replyBox;
    QRectF footer;
    // Only one of the two rectangles is set; the other stays empty, so a cell without a reply
    // passes an empty box to paintReplyBox.
    if (withReply) {
        y += 28;
        replyBox = Parts::layoutReply(left, y, textWidth, reply, cell ? &cell->m_parts : nullptr);
        y = replyBox.bottom() + 12;
    } else {
        footer = QRectF(left, y, textWidth, ButtonHeight);
        y += ButtonHeight + 12;
    }
    if (cell) {
        // The card runs from 10 down to the returned height, inset 12 on each side; the space
        // between cards is the next card's 10-point top.
        cell->m_card = QRectF(Side, cardTop, width - 2 * Side, y - cardTop);
        cell->m_replyBox = replyBox;
        cell->m_footer = footer;
    }
    return y;
}

void SPWDirectorReviewTableCell::relayout() {
    // withReply comes from construction, not from the review; SPWDirectorReviewRows picks the cell
    // by hasReply, so the two match.
    layout(ViewGeometry::width(this), m_review->text(), m_parts.reply->text(), m_withReply, this);
    // Runs after layout so that derived cells place footer widgets from the rectangles just
    // stored.
    layoutFooter();
    update();
}

void SPWDirectorReviewTableCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // Frames follow the new width, just as heightFor measured with the table's width.
    relayout();
}

void SPWDirectorReviewTableCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Parts::paintCard(painter, m_card);
    // A radius of 9 is half the 18-point tag height, giving fully round ends.
    const auto tag = [&painter](const Label* label, const QColor& fill) {
        if (label->text().isEmpty())
            return;
        painter.setBrush(fill);
        painter.drawRoundedRect(ViewGeometry::frame(label), 9, 9);
    };
    // Tags are filled without an outline.
    painter.setPen(Qt::NoPen);
    tag(m_className, ClassTagFill);
    tag(m_relationship, RelationTagFill);
    Parts::paintReplyBox(painter, m_replyBox);
}
