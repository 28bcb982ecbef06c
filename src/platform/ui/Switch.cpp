/*
 * Paints the switch and flips it on the button's clicked signal; the lambda in the constructor is
 * the only place valueChanged is emitted, while setOn() just stores the state and repaints.
 */
#include "platform/ui/Switch.h"

#include <QPainter>
#include <QPainterPath>

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent) {
    resize(sizeHint());
    // Only the user's tap (the mouse, or click() standing in for it) flips the switch.
    connect(this, &QAbstractButton::clicked, this, [this] {
        setOn(!m_on);
        Q_EMIT valueChanged(m_on);
    });
    setCursor(Qt::PointingHandCursor);
}

void Switch::setOn(bool on, bool animated) {
    Q_UNUSED(animated);
    // Setting the current state again does not repaint.
    if (m_on == on)
        return;
    m_on = on;
    update();
}

void Switch::setOnTintColor(const QColor& color) {
    m_onTint = color;
    update();
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2.0;
    painter.setPen(m_on ? Qt::NoPen : QPen(QColor(229, 229, 234), 1.5));
    painter.setBrush(m_on ? m_onTint : QColor(255, 255, 255));
    painter.drawRoundedRect(track, radius, radius);
    // At the default 51 x 31 the track is 49 x 29 and the knob 26 across, its left edge at 2.5
    // when off and 50 - 26 - 1.5 = 22.5 when on.
    const qreal knob = track.height() - 3;
    const qreal x = m_on ? track.right() - knob - 1.5 : track.left() + 1.5;
    painter.setPen(QPen(QColor(0, 0, 0, 30), 0.8));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
    // A disabled switch keeps its look under a translucent white wash.
    if (!isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 120));
        painter.drawRoundedRect(track, radius, radius);
    }
}
