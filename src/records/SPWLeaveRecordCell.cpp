/*
 * Lays out one leave row by hand and fills it from the model through SPWLeavePresentation. The
 * constructor builds the four labels, the fever icon and the separator once. updateCellWithData
 * sets their content and then lays them out again. Layout depends on the type text's width and on
 * whether the fever icon is shown, so it runs after each fill and on each resize.
 */
#include "records/SPWLeaveRecordCell.h"

#include "common/SPWPalette.h"
#include "common/SPWTools.h"
#include "models/SPWLeaveInfo.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "records/SPWLeavePresentation.h"
#include "widgets/SPWCellLabel.h"

SPWLeaveRecordCell::SPWLeaveRecordCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    // Without auto-fill the white palette colour would not be painted behind the row.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_leaveTypeLabel = spw_makeCellLabel(this, 16, SPWDarkText, true);
    m_leaveTimeLabel = spw_makeCellLabel(this, 14, SPWCellText);
    m_statusLabel = spw_makeCellLabel(this, 14, SPWMainColor);
    m_statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeLabel = spw_makeCellLabel(this, 13, SPWGreyText);
    m_isFeverImage = new ImageView(this);
    // The icon lets clicks pass through to the cell.
    m_isFeverImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap fever = ImageLibrary::pixmap(QStringLiteral("qingjia-fashao"), QSizeF(16, 16));
    // The pixmap's device pixel ratio is kept, so the 16×16 icon stays sharp on high-density
    // screens.
    m_isFeverImage->setImage(Image(fever.toImage(), fever.devicePixelRatio()));
    m_separator = new QWidget(this);
    m_separator->setAutoFillBackground(true);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, SPWLineGrey);
    m_separator->setPalette(line);
}

void SPWLeaveRecordCell::updateCellWithData(const std::shared_ptr<SPWLeaveInfo>& leave) {
    // A null leave leaves the labels as prepareForReuse cleared them.
    if (!leave)
        return;
    m_leaveTypeLabel->setText(leave->type());
    m_leaveTimeLabel->setText(SPWLeavePresentation::length(*leave));
    const bool read = SPWLeavePresentation::isRead(*leave);
    m_statusLabel->setText(SPWLeavePresentation::readState(*leave));
    // Read requests use the main colour, and unread ones use orange.
    m_statusLabel->setTextColor(read ? SPWMainColor : SPWUnreadOrange);
    m_isFeverImage->setVisible(SPWLeavePresentation::hasFever(*leave));
    m_timeLabel->setText(leave->createDate() ? SPWTools::dateString(*leave->createDate(),
                                                                    QStringLiteral("yyyy.MM.dd"))
                                             : QString());
    // The type label's width and the icon's visibility have just changed, so the row is laid out
    // again.
    layoutSubviews();
}

void SPWLeaveRecordCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Clears the text only. The fever icon's visibility is set again on the next fill.
    for (Label* label : {m_leaveTypeLabel, m_leaveTimeLabel, m_statusLabel, m_timeLabel})
        label->clear();
}

void SPWLeaveRecordCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void SPWLeaveRecordCell::layoutSubviews() {
    const int w = width();
    const int h = height();
    // The type label is as wide as its text, and everything after it on the first line follows
    // from that.
    const int typeWidth = m_leaveTypeLabel->sizeHint().width();
    m_leaveTypeLabel->setGeometry(15, 11, typeWidth, 22);
    int x = 15 + typeWidth + 6;
    m_isFeverImage->setGeometry(x, 14, 16, 16);
    // isHidden reflects the icon's own flag even while the cell is off screen, where isVisible
    // would be false. For example, with a type width of 40 the icon sits at x 61. When the icon is
    // shown x becomes 83 and the length label starts at 87, and when it is hidden the length label
    // starts at 65.
    if (!m_isFeverImage->isHidden())
        x += 22;
    m_leaveTimeLabel->setGeometry(x + 4, 12, 120, 20);
    // The read-state label is 100 wide, right-aligned, and ends 15 from the right edge.
    m_statusLabel->setGeometry(w - 15 - 100, 12, 100, 20);
    m_timeLabel->setGeometry(15, 37, w - 30, 16);
    // The separator runs from x 15 to the right edge along the cell's last pixel row.
    m_separator->setGeometry(15, h - 1, w - 15, 1);
}
