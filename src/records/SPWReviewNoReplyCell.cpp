#include "records/SPWReviewNoReplyCell.h"

#include "common/SPWTools.h"
#include "models/SPWReview.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr qreal Side = 12;        // card inset from the row's edges
constexpr qreal Inner = 15;       // text inset inside the card
constexpr qreal MonthHeight = 36; // the month line above the card
constexpr qreal AvatarSide = 40;
constexpr qreal RatingsHeight = 20;
constexpr qreal ReplyInset = 10;

QFont suggestionFont() {
    return SPWFormPage::font(14);
}

qreal wrappedHeight(const QString& text, const QFont& font, qreal width) {
    if (text.isEmpty() || width <= 0)
        return 0;
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, int(width), 100000), Qt::TextWordWrap, text)
        .height();
}

Label* makeLabel(QWidget* parent, const char* name, int size, const QColor& color, int lines = 1) {
    auto* label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(SPWFormPage::font(size));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

QString dateText(const std::optional<QDateTime>& date) {
    return date ? SPWTools::dateString(*date, QStringLiteral("yyyy.M.dd HH:mm")) : QString();
}
} // namespace

SPWReviewNoReplyCell::SPWReviewNoReplyCell(QWidget* parent)
    : SPWReviewNoReplyCell(false, QStringLiteral("SPWReviewNoReplyTableCellIdentifier"), parent) {
}

SPWReviewNoReplyCell::SPWReviewNoReplyCell(bool withReply, const QString& reuseIdentifier,
                                           QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
    , m_withReply(withReply) {
    ViewGeometry::setBackgroundColor(this, QColor(247, 248, 247));
    m_month = makeLabel(this, "month", 14, SPWFormPage::textColor());
    m_month->setFont(SPWFormPage::font(14, true));
    m_avatar = SPWHeadButton::stillAvatar(this);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_name = makeLabel(this, "name", 15, SPWFormPage::textColor());
    m_createDate = makeLabel(this, "createDate", 12, SPWFormPage::hintColor());
    m_teacherRating = makeLabel(this, "teacherRating", 13, QColor(245, 150, 35));
    m_foodRating = makeLabel(this, "foodRating", 13, QColor(245, 150, 35));
    m_busRating = makeLabel(this, "busRating", 13, QColor(245, 150, 35));
    m_sugestion = makeLabel(this, "sugestion", 14, SPWFormPage::textColor(), 0);
    m_reply = makeLabel(this, "reply", 14, SPWFormPage::textColor(), 0);
    m_replyDate = makeLabel(this, "replyDate", 12, SPWFormPage::hintColor());
    m_reply->setVisible(withReply);
    m_replyDate->setVisible(withReply);
}

void SPWReviewNoReplyCell::configure(const SPWReview& review, const QString& viewerName,
                                     const QString& viewerAvatar) {
    m_month->setText(review.createDate()
                         ? SPWTools::dateString(*review.createDate(), QStringLiteral("yyyy年M月"))
                         : QString());
    m_teacherRating->setText(
        QStringLiteral("老师 %1").arg(SPWReview::ratingText(review.teacherRating())));
    m_foodRating->setText(
        QStringLiteral("伙食 %1").arg(SPWReview::ratingText(review.foodRating())));
    m_busRating->setText(
        QStringLiteral("校车 %1").arg(SPWReview::ratingText(review.schoolbusRating())));
    m_avatar->loadAvatar(viewerAvatar);
    m_name->setText(viewerName);
    m_sugestion->setText(review.suggestion().value_or(QString()));
    m_createDate->setText(dateText(review.createDate()));
    if (review.reply()) {
        m_reply->setText(QStringLiteral("园长回复：") + *review.reply());
        m_replyDate->setText(dateText(review.replyDate()));
    }
    layout(ViewGeometry::width(this), m_sugestion->text(), m_reply->text(), m_withReply, this);
    update();
}

void SPWReviewNoReplyCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    for (Label* label : {m_month, m_name, m_createDate, m_teacherRating, m_foodRating, m_busRating,
                         m_sugestion, m_reply, m_replyDate})
        label->clear();
    m_avatar->loadAvatar(QString());
}

qreal SPWReviewNoReplyCell::heightFor(const SPWReview& review, bool withReply, qreal width) {
    const QString reply =
        review.reply() ? QStringLiteral("园长回复：") + *review.reply() : QString();
    return layout(width, review.suggestion().value_or(QString()), reply, withReply, nullptr);
}

qreal SPWReviewNoReplyCell::layout(qreal width, const QString& suggestion, const QString& reply,
                                   bool withReply, SPWReviewNoReplyCell* cell) {
    const qreal left = Side + Inner;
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
    if (cell) {
        const qreal third = textWidth / 3;
        ViewGeometry::setFrame(cell->m_teacherRating, QRectF(left, y, third, RatingsHeight));
        ViewGeometry::setFrame(cell->m_foodRating, QRectF(left + third, y, third, RatingsHeight));
        ViewGeometry::setFrame(cell->m_busRating,
                               QRectF(left + 2 * third, y, third, RatingsHeight));
    }
    y += RatingsHeight + 8;
    const qreal suggestionHeight = wrappedHeight(suggestion, suggestionFont(), textWidth);
    if (cell)
        ViewGeometry::setFrame(cell->m_sugestion, QRectF(left, y, textWidth, suggestionHeight));
    y += suggestionHeight + 12;
    QRectF replyBox;
    if (withReply) {
        const qreal replyWidth = qMax<qreal>(0, textWidth - 2 * ReplyInset);
        const qreal replyHeight = wrappedHeight(reply, suggestionFont(), replyWidth);
        replyBox = QRectF(left, y, textWidth, ReplyInset + replyHeight + 4 + 17 + ReplyInset);
        if (cell) {
            ViewGeometry::setFrame(
                cell->m_reply, QRectF(left + ReplyInset, y + ReplyInset, replyWidth, replyHeight));
            ViewGeometry::setFrame(
                cell->m_replyDate,
                QRectF(left + ReplyInset, y + ReplyInset + replyHeight + 4, replyWidth, 17));
        }
        y = replyBox.bottom() + 12;
    }
    if (cell) {
        cell->m_card = QRectF(Side, cardTop, width - 2 * Side, y - cardTop);
        cell->m_replyBox = replyBox;
    }
    return y + 4;
}

void SPWReviewNoReplyCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layout(ViewGeometry::width(this), m_sugestion->text(), m_reply->text(), m_withReply, this);
}

void SPWReviewNoReplyCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SPWFormPage::cardBorderColor(), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(m_card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (!m_replyBox.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(240, 249, 252));
        painter.drawRoundedRect(m_replyBox, 6, 6);
    }
}
