/*
 * Paints the chooser's header in three parts: a 10 px grey band at the top, white below it and a 1
 * px line along the bottom. The caption sits 6 px under the band, 22 px tall and inset 15 px on
 * each side. The caption ignores the mouse, so it never takes a tap from the button the screen
 * lays on top.
 */
#include "records/SPWChooseChildSectionView.h"

#include "common/SPWPalette.h"
#include "platform/ui/Label.h"

#include <QPainter>

namespace {
constexpr int BandHeight = 10;
} // namespace

SPWChooseChildSectionView::SPWChooseChildSectionView(QWidget* parent)
    : QWidget(parent) {
    m_titleLabel = new Label(QStringLiteral("选择宝宝"), this);
    QFont font = m_titleLabel->font();
    font.setPixelSize(15);
    font.setBold(true);
    m_titleLabel->setFont(font);
    m_titleLabel->setTextColor(SPWDarkText);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SPWChooseChildSectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), BandHeight), SPWPageGrey);
    painter.fillRect(QRect(0, BandHeight, width(), height() - BandHeight), Qt::white);
    // The bottom line is drawn last, so it covers the last pixel row of the white area.
    painter.fillRect(QRect(0, height() - 1, width(), 1), SPWLineGrey);
}

void SPWChooseChildSectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_titleLabel->setGeometry(15, BandHeight + 6, width() - 30, 22);
}
