#include "records/SPWDirectorReviewTableCell.h"

#include "common/SPWTools.h"
#include "models/SPWReview.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"
#include "widgets/SPWHeadButton.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr qreal Side = 12;
constexpr qreal Inner = 15;
constexpr qreal ChildSide = 40;
constexpr qreal ParentSide = 24;
constexpr qreal ReplyInset = 10;
constexpr qreal ButtonHeight = 28;

QFont textFont() {
    return SPWFormPage::font(14);
}

qreal wrappedHeight(const QString& text, qreal width) {
    if (text.isEmpty() || width <= 0)
        return 0;
    return QFontMetrics(textFont())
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

// A label as wide as its text (plus its height, for the rounded ends of a tag).
qreal tagWidth(const Label* label) {
    if (label->text().isEmpty())
        return 0;
    return std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())) + 18;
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
    ViewGeometry::setBackgroundColor(this, QColor(247, 248, 247));
    m_childAvatar = SPWHeadButton::stillAvatar(this);
    m_childAvatar->setObjectName(QStringLiteral("childAvatar"));
    m_parentAvatar = SPWHeadButton::stillAvatar(this);
    m_parentAvatar->setObjectName(QStringLiteral("parentAvatar"));
    m_childName = makeLabel(this, "childName", 16, SPWFormPage::textColor());
    // The class and the relation sit on tags the cell paints.
    m_className = makeLabel(this, "className", 12, QColor(30, 140, 170));
    m_className->setAlignment(Qt::AlignCenter);
    m_parentName = makeLabel(this, "parentName", 13, QColor(102, 102, 102));
    m_relationship = makeLabel(this, "relationship", 12, QColor(210, 120, 20));
    m_relationship->setAlignment(Qt::AlignCenter);
    const QColor rating(245, 150, 35);
    m_teacherRating = makeLabel(this, "teacherRating", 13, rating);
    m_foodRating = makeLabel(this, "foodRating", 13, rating);
    m_busRating = makeLabel(this, "busRating", 13, rating);
    m_review = makeLabel(this, "review", 14, SPWFormPage::textColor(), 0);
    m_reviewDate = makeLabel(this, "reviewDate", 12, SPWFormPage::hintColor());
    m_reply = makeLabel(this, "reply", 14, SPWFormPage::textColor(), 0);
    m_replyDate = makeLabel(this, "replyDate", 12, SPWFormPage::hintColor());
    m_reply->setVisible(withReply);
    m_replyDate->setVisible(withReply);
}

void SPWDirectorReviewTableCell::configure(const SPWReview& review, const QString& relationship,
                                           const QString& datePattern) {
    m_childAvatar->loadAvatar(review.childAvatar().value_or(QString()));
    m_parentAvatar->loadAvatar(review.parentAvatar().value_or(QString()));
    m_childName->setText(review.childName().value_or(QString()));
    m_className->setText(review.className().value_or(QString()));
    m_parentName->setText(review.parentName().value_or(QString()));
    m_relationship->setText(relationship);
    m_teacherRating->setText(
        QStringLiteral("老师 %1").arg(SPWReview::ratingText(review.teacherRating())));
    m_foodRating->setText(
        QStringLiteral("伙食 %1").arg(SPWReview::ratingText(review.foodRating())));
    m_busRating->setText(
        QStringLiteral("校车 %1").arg(SPWReview::ratingText(review.schoolbusRating())));
    m_review->setText(review.suggestion().value_or(QString()));
    m_reviewDate->setText(
        review.createDate() ? SPWTools::dateString(*review.createDate(), datePattern) : QString());
    if (review.reply()) {
        m_reply->setText(QStringLiteral("园长回复：") + *review.reply());
        m_replyDate->setText(review.replyDate()
                                 ? SPWTools::dateString(*review.replyDate(), datePattern)
                                 : QString());
    }
    relayout();
}

void SPWDirectorReviewTableCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    for (Label* label : {m_childName, m_className, m_parentName, m_relationship, m_teacherRating,
                         m_foodRating, m_busRating, m_review, m_reviewDate, m_reply, m_replyDate})
        label->clear();
    m_childAvatar->loadAvatar(QString());
    m_parentAvatar->loadAvatar(QString());
}

qreal SPWDirectorReviewTableCell::heightFor(const SPWReview& review, bool withReply, qreal width) {
    const QString reply =
        review.reply() ? QStringLiteral("园长回复：") + *review.reply() : QString();
    return layout(width, review.suggestion().value_or(QString()), reply, withReply, nullptr);
}

qreal SPWDirectorReviewTableCell::layout(qreal width, const QString& review, const QString& reply,
                                         bool withReply, SPWDirectorReviewTableCell* cell) {
    const qreal left = Side + Inner;
    const qreal textWidth = qMax<qreal>(0, width - 2 * left);
    const qreal cardTop = 10;
    qreal y = cardTop + 14;
    const qreal nameLeft = left + ChildSide + 10;
    if (cell) {
        ViewGeometry::setFrame(cell->m_childAvatar, QRectF(left, y, ChildSide, ChildSide));
        const qreal classWidth = tagWidth(cell->m_className);
        const qreal nameWidth =
            qMax<qreal>(0, qMin(QFontMetricsF(cell->m_childName->font())
                                        .horizontalAdvance(cell->m_childName->text()) +
                                    2,
                                width - nameLeft - left - classWidth - 8));
        ViewGeometry::setFrame(cell->m_childName, QRectF(nameLeft, y, nameWidth, 20));
        ViewGeometry::setFrame(cell->m_className,
                               QRectF(nameLeft + nameWidth + 8, y + 1, classWidth, 18));
        ViewGeometry::setFrame(cell->m_parentAvatar,
                               QRectF(nameLeft, y + 22, ParentSide - 6, ParentSide - 6));
        const qreal parentLeft = nameLeft + ParentSide;
        const qreal relationWidth = tagWidth(cell->m_relationship);
        const qreal parentWidth =
            qMax<qreal>(0, qMin(QFontMetricsF(cell->m_parentName->font())
                                        .horizontalAdvance(cell->m_parentName->text()) +
                                    2,
                                width - parentLeft - left - relationWidth - 8));
        ViewGeometry::setFrame(cell->m_parentName, QRectF(parentLeft, y + 22, parentWidth, 18));
        ViewGeometry::setFrame(cell->m_relationship,
                               QRectF(parentLeft + parentWidth + 8, y + 22, relationWidth, 18));
    }
    y += ChildSide + 12;
    if (cell) {
        const qreal third = textWidth / 3;
        ViewGeometry::setFrame(cell->m_teacherRating, QRectF(left, y, third, 20));
        ViewGeometry::setFrame(cell->m_foodRating, QRectF(left + third, y, third, 20));
        ViewGeometry::setFrame(cell->m_busRating, QRectF(left + 2 * third, y, third, 20));
    }
    y += 28;
    const qreal reviewHeight = wrappedHeight(review, textWidth);
    if (cell)
        ViewGeometry::setFrame(cell->m_review, QRectF(left, y, textWidth, reviewHeight));
    y += reviewHeight + 8;
    if (cell)
        ViewGeometry::setFrame(cell->m_reviewDate, QRectF(left, y + 5, textWidth - 80, 18));
    QRectF replyBox;
    QRectF footer;
    if (withReply) {
        y += 28;
        const qreal replyWidth = qMax<qreal>(0, textWidth - 2 * ReplyInset);
        const qreal replyHeight = wrappedHeight(reply, replyWidth);
        replyBox = QRectF(left, y, textWidth, ReplyInset + replyHeight + 4 + 17 + ReplyInset);
        if (cell) {
            ViewGeometry::setFrame(
                cell->m_reply, QRectF(left + ReplyInset, y + ReplyInset, replyWidth, replyHeight));
            ViewGeometry::setFrame(
                cell->m_replyDate,
                QRectF(left + ReplyInset, y + ReplyInset + replyHeight + 4, replyWidth, 17));
        }
        y = replyBox.bottom() + 12;
    } else {
        footer = QRectF(left, y, textWidth, ButtonHeight);
        y += ButtonHeight + 12;
    }
    if (cell) {
        cell->m_card = QRectF(Side, cardTop, width - 2 * Side, y - cardTop);
        cell->m_replyBox = replyBox;
        cell->m_footer = footer;
    }
    return y;
}

void SPWDirectorReviewTableCell::relayout() {
    layout(ViewGeometry::width(this), m_review->text(), m_reply->text(), m_withReply, this);
    layoutFooter();
    update();
}

void SPWDirectorReviewTableCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    relayout();
}

void SPWDirectorReviewTableCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SPWFormPage::cardBorderColor(), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(m_card.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const auto tag = [&painter](const Label* label, const QColor& fill) {
        if (label->text().isEmpty())
            return;
        painter.setBrush(fill);
        painter.drawRoundedRect(ViewGeometry::frame(label), 9, 9);
    };
    painter.setPen(Qt::NoPen);
    tag(m_className, QColor(230, 247, 251));
    tag(m_relationship, QColor(255, 243, 228));
    if (!m_replyBox.isNull()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(240, 249, 252));
        painter.drawRoundedRect(m_replyBox, 6, 6);
    }
}
