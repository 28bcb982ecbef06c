/*
 * Lays out one review row with a single static layout function that both measures and places.
 * heightFor calls it with no cell to get the row height; configure and resizeEvent call it with
 * the cell to set the label frames and the card and reply rectangles that paintEvent draws.
 * SPWReviewCellParts owns the rating and reply labels, and the withReply flag, fixed at
 * construction, decides whether a reply box is laid out at all. Since measuring and placing run
 * the same code, the table's row height and the drawn card fit each other.
 */
#include "records/SPWReviewNoReplyCell.h"

#include "common/SPWPalette.h"
#include "models/SPWReview.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QPainter>

namespace {
constexpr qreal Side = 12;        // card inset from the row's edges
constexpr qreal Inner = 15;       // text inset inside the card
constexpr qreal MonthHeight = 36; // the month line above the card
constexpr qreal AvatarSide = 40;
constexpr qreal RatingsHeight = 20;

using Parts = SPWReviewCellParts;

// Shared by the review's creation date and the reply's date.
constexpr QLatin1StringView DatePattern{"yyyy.M.dd HH:mm"};
} // namespace

SPWReviewNoReplyCell::SPWReviewNoReplyCell(QWidget* parent)
    : SPWReviewNoReplyCell(false, QStringLiteral("SPWReviewNoReplyTableCellIdentifier"), parent) {
}

SPWReviewNoReplyCell::SPWReviewNoReplyCell(bool withReply, const QString& reuseIdentifier,
                                           QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_withReply(withReply) {
    // The grey shows around the white card painted in paintEvent.
    ViewGeometry::setBackgroundColor(this, SPWPageGrey);
    m_month = Parts::makeLabel(this, "month", 14, SPWFormPage::textColor());
    m_month->setFont(SPWFormPage::font(14, true));
    m_avatar = SPWHeadButton::stillAvatar(this);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_name = Parts::makeLabel(this, "name", 15, SPWFormPage::textColor());
    m_createDate = Parts::makeLabel(this, "createDate", 12, SPWFormPage::hintColor());
    // Ratings and reply are added in separate calls so their labels are created at their places in
    // the row, around the suggestion label.
    m_parts.addRatings(this);
    // Zero lines lets the suggestion wrap without limit; its height comes from textHeight in
    // layout.
    m_sugestion = Parts::makeLabel(this, "sugestion", 14, SPWFormPage::textColor(), 0);
    m_parts.addReply(this, withReply);
}

void SPWReviewNoReplyCell::configure(const SPWReview& review, const QString& viewerName,
                                     const QString& viewerAvatar) {
    // The month heading comes from the creation date too, in a coarser pattern than createDate
    // below.
    m_month->setText(Parts::dateText(review.createDate(), QStringLiteral("yyyy年M月")));
    m_parts.setRatings(review);
    m_avatar->loadAvatar(viewerAvatar);
    m_name->setText(viewerName);
    m_sugestion->setText(review.suggestion().value_or(QString()));
    m_createDate->setText(Parts::dateText(review.createDate(), DatePattern));
    m_parts.setReply(review, DatePattern);
    // Relaid out here with the texts just set, since a reused cell of the same width gets no
    // resizeEvent.
    layout(ViewGeometry::width(this), m_sugestion->text(), m_parts.reply->text(), m_withReply,
           this);
    update();
}

void SPWReviewNoReplyCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    for (Label* label : {m_month, m_name, m_createDate, m_sugestion})
        label->clear();
    // Needed because setReply leaves the reply labels as they are for a review without a reply,
    // which would keep the previous row's reply.
    m_parts.clear();
    m_avatar->loadAvatar(QString());
}

qreal SPWReviewNoReplyCell::heightFor(const SPWReview& review, bool withReply, qreal width) {
    // No cell is passed, so layout only sums heights, from the same texts configure puts in the
    // labels.
    return layout(width, review.suggestion().value_or(QString()), Parts::replyText(review),
                  withReply, nullptr);
}

// Worked at width 375: left is 27 and textWidth 321; the avatar starts at y 50, the ratings at
// 100, the suggestion at 128. An empty suggestion (height 0) gives y 140, so without a reply the
// card spans 36 to 140 and the row is 144 tall.
qreal SPWReviewNoReplyCell::layout(qreal width, const QString& suggestion, const QString& reply,
                                   bool withReply, SPWReviewNoReplyCell* cell) {
    const qreal left = Side + Inner;
    // Clamped at zero so a very narrow row never passes a negative width to textHeight.
    const qreal textWidth = qMax<qreal>(0, width - 2 * left);
    const qreal cardTop = MonthHeight;
    const qreal nameLeft = left + AvatarSide + 10;
    qreal y = cardTop + 14;
    if (cell) {
        ViewGeometry::setFrame(cell->m_month, QRectF(Side + 3, 8, width - 2 * Side, 22));
        ViewGeometry::setFrame(cell->m_avatar, QRectF(left, y, AvatarSide, AvatarSide));
        ViewGeometry::setFrame(cell->m_name, QRectF(nameLeft, y + 1, width - nameLeft - left, 20));
        ViewGeometry::setFrame(cell->m_createDate,
                               QRectF(nameLeft, y + 22, width - nameLeft - left, 17));
    }
    y += AvatarSide + 10;
    if (cell)
        cell->m_parts.layoutRatings(left, y, textWidth);
    y += RatingsHeight + 8;
    const qreal suggestionHeight = Parts::textHeight(suggestion, textWidth);
    if (cell)
        ViewGeometry::setFrame(cell->m_sugestion, QRectF(left, y, textWidth, suggestionHeight));
    y += suggestionHeight + 12;
    QRectF replyBox;
    // Without a reply replyBox stays a null QRectF, and that is what paintReplyBox receives.
    if (withReply) {
        replyBox = Parts::layoutReply(left, y, textWidth, reply, cell ? &cell->m_parts : nullptr);
        y = replyBox.bottom() + 12;
    }
    if (cell) {
        // The card ends 12 below its last content; the returned height adds 4 more below it.
        cell->m_card = QRectF(Side, cardTop, width - 2 * Side, y - cardTop);
        cell->m_replyBox = replyBox;
    }
    return y + 4;
}

void SPWReviewNoReplyCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // Every frame depends on the width, so each resize lays the row out again.
    layout(ViewGeometry::width(this), m_sugestion->text(), m_parts.reply->text(), m_withReply,
           this);
}

void SPWReviewNoReplyCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is painted first so the reply box lies on top of it.
    Parts::paintCard(painter, m_card);
    Parts::paintReplyBox(painter, m_replyBox);
}
