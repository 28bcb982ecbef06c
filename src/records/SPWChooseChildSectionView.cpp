#include "records/SPWChooseChildSectionView.h"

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
    m_titleLabel->setTextColor(QColor(51, 51, 51));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SPWChooseChildSectionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), BandHeight), QColor(247, 248, 247));
    painter.fillRect(QRect(0, BandHeight, width(), height() - BandHeight), Qt::white);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(238, 238, 238));
}

void SPWChooseChildSectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_titleLabel->setGeometry(15, BandHeight + 6, width() - 30, 22);
}
