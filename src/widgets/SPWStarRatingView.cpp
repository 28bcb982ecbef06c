/*
 * Paints a row of star images, filled for the first value() stars and empty for the rest. A
 * released tap is mapped to a new value through setValue, which clamps it and emits valueChanged
 * only when the value changes.
 */
#include "widgets/SPWStarRatingView.h"

#include "platform/ui/ImageLibrary.h"

#include <QMouseEvent>
#include <QPainter>

SPWStarRatingView::SPWStarRatingView(QWidget* parent)
    : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
}

void SPWStarRatingView::setValue(int value) {
    value = qBound(0, value, m_maximumValue);
    if (value == m_value)
        return;
    m_value = value;
    update();
    Q_EMIT valueChanged(m_value);
}

QSize SPWStarRatingView::sizeHint() const {
    // With 5 stars: 5 × 26 + 4 × 8 = 162 wide.
    return QSize(m_maximumValue * StarSide + (m_maximumValue - 1) * StarGap, StarSide);
}

QPoint SPWStarRatingView::starCentre(int index) const {
    return QPoint(index * (StarSide + StarGap) + StarSide / 2, height() / 2);
}

void SPWStarRatingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSizeF side(StarSide, StarSide);
    const QPixmap on = ImageLibrary::pixmap(QStringLiteral("pingfen-xing-xuanzhong"), side);
    const QPixmap off = ImageLibrary::pixmap(QStringLiteral("pingfen-xing-weixuan"), side);
    const int top = (height() - StarSide) / 2;
    for (int i = 0; i < m_maximumValue; ++i)
        painter.drawPixmap(QRect(i * (StarSide + StarGap), top, StarSide, StarSide),
                           i < m_value ? on : off);
}

void SPWStarRatingView::mouseReleaseEvent(QMouseEvent* event) {
    const int x = int(event->position().x());
    // Taps right of the last star are ignored; x = 30, in the first gap, gives 30 / 34 + 1 = 1.
    if (x < 0 || x >= sizeHint().width())
        return;
    // A tap between two stars counts for the one on its left.
    setValue(x / (StarSide + StarGap) + 1);
}
