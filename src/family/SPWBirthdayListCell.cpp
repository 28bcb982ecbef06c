/*
 * A birthday row: besides the inherited avatar and name, it adds a 13-point hint-coloured date
 * line and a cake mark on the right. updateCellWithData() fills all four from one child object.
 * layoutSubviews() stacks the name and date around the row's vertical middle.
 */
#include "family/SPWBirthdayListCell.h"

#include "common/SPWTools.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWFormPage.h"

namespace {
// The cake mark is a square with this side, sized and placed from it.
constexpr qreal MarkSide = 30;
} // namespace

SPWBirthdayListCell::SPWBirthdayListCell(QWidget* parent)
    : SPWAvatarRowCell(QStringLiteral("SPWBirthdayListCell"), Divider::UnderText,
                       QStringLiteral("nameLabel"), parent) {
    m_timeLabel = new Label(this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(SPWFormPage::font(13));
    m_timeLabel->setTextColor(SPWFormPage::hintColor());
    m_knowButton = new Button(this);
    m_knowButton->setObjectName(QStringLiteral("knowButton"));
    m_knowButton->setImage(
        ImageLibrary::pixmap(QStringLiteral("shengri-dangao"), QSizeF(MarkSide, MarkSide)));
    // Mouse events pass through, so the button is only a mark and never takes a click.
    m_knowButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_knowButton->hide();
    // Laying out once at construction gives every part a frame before the table first sizes the
    // row.
    layoutSubviews();
}

void SPWBirthdayListCell::updateCellWithData(const QJsonObject& child) {
    loadAvatar(child.value(QStringLiteral("headIcon")).toString());
    nameLabel()->setText(child.value(QStringLiteral("childName")).toString());
    // The birthday is seconds since 1970; the same number feeds both the date text and the window
    // check, so they always agree.
    const qint64 seconds = Values::integerValue(child.value(QStringLiteral("birthday")));
    m_timeLabel->setText(
        SPWTools::dateString(QDateTime::fromSecsSinceEpoch(seconds), QStringLiteral("MM.dd")));
    m_knowButton->setVisible(SPWTools::isBirhhday(seconds));
}

void SPWBirthdayListCell::prepareForReuse() {
    SPWAvatarRowCell::prepareForReuse();
    m_timeLabel->clear();
    m_knowButton->hide();
}

void SPWBirthdayListCell::layoutSubviews() {
    const qreal w = ViewGeometry::width(this);
    const qreal h = ViewGeometry::height(this);
    SPWAvatarRowCell::layoutSubviews();
    // The text keeps 15 points of right margin, the mark's width and a 10-point gap clear. On a
    // very narrow row the width floors at 0 instead of going negative.
    const qreal textWidth = qMax<qreal>(0, w - TextLeft - 15 - MarkSide - 10);
    // With the 64-point row height, the name spans y 9 to 31 and the date y 35 to 53. The name
    // ends just above the middle and the date starts 3 below it.
    ViewGeometry::setFrame(nameLabel(), QRectF(TextLeft, h / 2 - 23, textWidth, 22));
    ViewGeometry::setFrame(m_timeLabel, QRectF(TextLeft, h / 2 + 3, textWidth, 18));
    ViewGeometry::setFrame(m_knowButton,
                           QRectF(w - 15 - MarkSide, (h - MarkSide) / 2, MarkSide, MarkSide));
}
