/*
 * Holds the labels a review cell shares, along with the measuring and painting around them.
 * addRatings and addReply create the labels on a cell, setRatings and setReply fill them from an
 * SPWReview, clear empties them, and layoutRatings and layoutReply place them. layoutReply can
 * also run without parts to return only the reply box's rect, so a height can be measured without
 * a cell. paintCard and paintReplyBox draw the card outline and the shaded box behind the reply.
 */
#include "records/SPWReviewCellParts.h"

#include "common/SPWTools.h"
#include "models/SPWReview.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr QColor ReplyBoxFill{240, 249, 252};
constexpr qreal RatingHeight = 20;
constexpr qreal ReplyInset = 10;
constexpr qreal ReplyDateHeight = 17;
} // namespace

Label* SPWReviewCellParts::makeLabel(QWidget* parent, const char* name, int size,
                                     const QColor& color, int lines) {
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(SPWFormPage::font(size));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

// The text is word-wrapped in the same size-14 font the reply label uses. The 100000 bound keeps
// the height from being cut, and empty text or a width of zero or less gives 0.
qreal SPWReviewCellParts::textHeight(const QString& text, qreal width) {
    if (text.isEmpty() || width <= 0)
        return 0;
    return QFontMetrics(SPWFormPage::font(14))
        .boundingRect(QRect(0, 0, int(width), 100000), Qt::TextWordWrap, text)
        .height();
}

// An absent date gives an empty string.
QString SPWReviewCellParts::dateText(const std::optional<QDateTime>& date, const QString& pattern) {
    return date ? SPWTools::dateString(*date, pattern) : QString();
}

QString SPWReviewCellParts::replyText(const SPWReview& review) {
    return review.reply().value_or(QString());
}

void SPWReviewCellParts::addRatings(QWidget* cell) {
    const QColor rating(245, 150, 35);
    teacherRating = makeLabel(cell, "teacherRating", 13, rating);
    foodRating = makeLabel(cell, "foodRating", 13, rating);
    busRating = makeLabel(cell, "busRating", 13, rating);
}

void SPWReviewCellParts::addReply(QWidget* cell, bool withReply) {
    reply = makeLabel(cell, "reply", 14, SPWFormPage::textColor(), 0);
    replyDate = makeLabel(cell, "replyDate", 12, SPWFormPage::hintColor());
    // Both labels exist either way; withReply only decides whether they show.
    reply->setVisible(withReply);
    replyDate->setVisible(withReply);
}

void SPWReviewCellParts::setRatings(const SPWReview& review) {
    teacherRating->setText(
        QStringLiteral("老师 %1").arg(SPWReview::ratingText(review.teacherRating())));
    foodRating->setText(QStringLiteral("伙食 %1").arg(SPWReview::ratingText(review.foodRating())));
    busRating->setText(
        QStringLiteral("校车 %1").arg(SPWReview::ratingText(review.schoolbusRating())));
}

void SPWReviewCellParts::setReply(const SPWReview& review, const QString& datePattern) {
    // Without a reply the labels keep their old text; clear() is what empties them.
    if (!review.reply())
        return;
    reply->setText(replyText(review));
    replyDate->setText(dateText(review.replyDate(), datePattern));
}

void SPWReviewCellParts::clear() {
    // Every label is used without a check, so both addRatings and addReply must have run.
    for (Label* label : {teacherRating, foodRating, busRating, reply, replyDate})
        label->clear();
}

void SPWReviewCellParts::layoutRatings(qreal left, qreal top, qreal width) const {
    // The width is split into three equal columns: 300 gives 100 each, at left, left + 100 and
    // left + 200.
    const qreal third = width / 3;
    ViewGeometry::setFrame(teacherRating, QRectF(left, top, third, RatingHeight));
    ViewGeometry::setFrame(foodRating, QRectF(left + third, top, third, RatingHeight));
    ViewGeometry::setFrame(busRating, QRectF(left + 2 * third, top, third, RatingHeight));
}

QRectF SPWReviewCellParts::layoutReply(qreal left, qreal top, qreal width, const QString& reply,
                                       const SPWReviewCellParts* parts) {
    // The reply text is inset 10 on each side, and its width never goes below 0.
    const qreal replyWidth = qMax<qreal>(0, width - 2 * ReplyInset);
    const qreal replyHeight = textHeight(reply, replyWidth);
    if (parts) {
        ViewGeometry::setFrame(
            parts->reply, QRectF(left + ReplyInset, top + ReplyInset, replyWidth, replyHeight));
        ViewGeometry::setFrame(parts->replyDate,
                               QRectF(left + ReplyInset, top + ReplyInset + replyHeight + 4,
                                      replyWidth, ReplyDateHeight));
    }
    // The box height is 10 + text + 4 + 17 + 10, so 40 pixels of text give 81 and an empty reply
    // gives 41.
    return QRectF(left, top, width, ReplyInset + replyHeight + 4 + ReplyDateHeight + ReplyInset);
}

void SPWReviewCellParts::paintCard(QPainter& painter, const QRectF& card) {
    painter.setPen(QPen(SPWFormPage::cardBorderColor(), 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset puts the 1-pixel pen on whole pixels inside the card.
    painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void SPWReviewCellParts::paintReplyBox(QPainter& painter, const QRectF& box) {
    // A null rect, zero in both width and height, paints nothing.
    if (box.isNull())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ReplyBoxFill);
    painter.drawRoundedRect(box, 6, 6);
}
