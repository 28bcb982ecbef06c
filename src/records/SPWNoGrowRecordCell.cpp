/*
 * Draws a white table row with one centred grey message in a 14-pixel font.
 */
#include "records/SPWNoGrowRecordCell.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"

SPWNoGrowRecordCell::SPWNoGrowRecordCell(QWidget* parent)
    : TableViewCell(Style::Default, Identifier, parent) {
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    m_messageLabel = new Label(QStringLiteral("还没有成长记录，快去记录宝宝的第一刻吧"), this);
    QFont font = m_messageLabel->font();
    font.setPixelSize(14);
    m_messageLabel->setFont(font);
    m_messageLabel->setTextColor(SPWGreyText);
    m_messageLabel->setAlignment(Qt::AlignCenter);
}

void SPWNoGrowRecordCell::resizeEvent(QResizeEvent* event) {
    TableViewCell::resizeEvent(event);
    // The message keeps 15 pixels on each side at whatever width the table gives the row.
    m_messageLabel->setGeometry(15, 0, width() - 30, height());
}
