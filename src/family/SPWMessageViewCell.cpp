/*
 * Builds and lays out one message-list row by hand. The constructor creates the icon and three
 * labels once, and updateCellWithData fills them from a message object. layoutSubviews places them
 * at fixed offsets within the fixed row height and runs again after each fill and each resize. The
 * separator is painted directly rather than being a child widget.
 */
#include "family/SPWMessageViewCell.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWSystemText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
// These are the colours of the recipient tag's text and fill, and of the row separator.
constexpr QColor NameText{40, 150, 175};
constexpr QColor NameFill{229, 246, 250};
constexpr QColor RowLine{230, 230, 230};
constexpr qreal Margin = 15;
constexpr qreal IconSide = 40;
// Texts start to the right of the icon: 15 + 40 + 12 = 67 points from the left edge.
constexpr qreal TextLeft = Margin + IconSide + 12;

} // namespace

SPWMessageViewCell::SPWMessageViewCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    m_messageImage = new ImageView(this);
    m_messageImage->setObjectName(QStringLiteral("messageImage"));

    m_messageTitleLabel = new Label(this);
    m_messageTitleLabel->setObjectName(QStringLiteral("messageTitleLabel"));
    m_messageTitleLabel->setFont(spw_systemFont(15));
    m_messageTitleLabel->setTextColor(SPWDarkText);
    m_messageTitleLabel->setNumberOfLines(2);
    m_messageTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_schooAndClassNameLabel = new Label(this);
    m_schooAndClassNameLabel->setObjectName(QStringLiteral("schooAndClassNameLabel"));
    m_schooAndClassNameLabel->setFont(spw_systemFont(11));
    m_schooAndClassNameLabel->setTextColor(NameText);
    m_schooAndClassNameLabel->setAlignment(Qt::AlignCenter);
    ViewGeometry::setBackgroundColor(m_schooAndClassNameLabel, NameFill);
    ViewGeometry::setCornerRadius(m_schooAndClassNameLabel, 3);

    m_timeLabel = new Label(this);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(spw_systemFont(12));
    m_timeLabel->setTextColor(SPWGreyText);
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This places the subviews at the initial width. resizeEvent places them again once the real
    // width arrives.
    layoutSubviews();
}

void SPWMessageViewCell::updateCellWithData(const QJsonObject& message) {
    const qint64 type = Values::integerValue(message.value(QStringLiteral("type")));
    // The type picks the icon and the tag. Type 0 hides the tag; 1 and every other value set its
    // text and show it again, since a reused row may have hidden it.
    if (type == 0) {
        m_messageImage->setImage(ImageLibrary::image(QStringLiteral("guangbo-xitong")));
        m_schooAndClassNameLabel->hide();
    } else if (type == 1) {
        m_messageImage->setImage(ImageLibrary::image(QStringLiteral("guangbo-yuanzhang")));
        m_schooAndClassNameLabel->setText(QStringLiteral("全园通知"));
        m_schooAndClassNameLabel->show();
    } else {
        m_messageImage->setImage(ImageLibrary::image(QStringLiteral("guangbo-laoshi")));
        m_schooAndClassNameLabel->setText(QStringLiteral("班级通知"));
        m_schooAndClassNameLabel->show();
    }
    m_messageTitleLabel->setText(message.value(QStringLiteral("content")).toString());
    // A number or a numeric text, read as the server's seconds.
    const QJsonValue created = message.value(QStringLiteral("create_at"));
    // A text that does not parse, or a missing key, gives 0, so the label shows the epoch day
    // rather than nothing.
    const double seconds = created.isString() ? created.toString().toDouble() : created.toDouble();
    // floor drops the fraction, so 1500000000.9 becomes 1500000000. No zone is given, so the day
    // is taken in local time.
    m_timeLabel->setText(SPWTools::dateString(
        QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds))), QStringLiteral("yy/MM/dd")));
    // The layout is redone because the tag's width depends on its new text.
    layoutSubviews();
}

void SPWMessageViewCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWMessageViewCell::layoutSubviews() {
    const qreal width = this->width();
    // Vertical positions use the fixed RowHeight, not the widget's height. The bottom labels sit
    // at y 54 in a 78-point row.
    const qreal height = RowHeight;
    ViewGeometry::setFrame(m_messageImage, QRectF(Margin, 14, IconSide, IconSide));
    ViewGeometry::setFrame(m_messageTitleLabel,
                           QRectF(TextLeft, 12, std::max<qreal>(0, width - TextLeft - Margin), 40));
    // The tag is as wide as its text plus 6 points on each side, rounded up. A hidden tag still
    // gets a frame from the last text it held.
    const qreal tagWidth = std::ceil(QFontMetricsF(m_schooAndClassNameLabel->font())
                                         .horizontalAdvance(m_schooAndClassNameLabel->text())) +
                           12;
    ViewGeometry::setFrame(m_schooAndClassNameLabel, QRectF(TextLeft, height - 24, tagWidth, 16));
    // The time gets a fixed 100-point box ending at the right margin. At width 375 it spans x 260
    // to 360.
    ViewGeometry::setFrame(m_timeLabel, QRectF(width - Margin - 100, height - 24, 100, 16));
}

void SPWMessageViewCell::paintEvent(QPaintEvent* event) {
    TableViewCell::paintEvent(event);
    // The separator runs under the text, not under the icon.
    QPainter painter(this);
    // A half-point line runs along the bottom edge, from x 67 to the right edge.
    painter.fillRect(QRectF(TextLeft, height() - 0.5, width() - TextLeft, 0.5), RowLine);
}
