/*
 * Draws a spinner of twelve spokes whose brightness shifts by one spoke on every timer tick.
 * Starting shows the widget and runs the timer; stopping halts it and hides the widget. The widget
 * passes mouse events through, so it never takes a touch from what lies beneath it.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/ui/Timer.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int Spokes = 12;
}

ActivityIndicatorView::ActivityIndicatorView(Style style, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_color(style == Style::Gray ? Qt::gray : Qt::white) {
    // Mouse events pass through to the widgets beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    setHidden(true);
    m_timer = Timer::create(this);
    connect(m_timer, &Timer::timeout, this, [this] {
        // m_step runs 0..11, and each tick moves the brightness pattern on by one spoke.
        m_step = (m_step + 1) % Spokes;
        update();
    });
}

QSize ActivityIndicatorView::sizeHint() const {
    return m_style == Style::WhiteLarge ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicatorView::setColor(const QColor& color) {
    m_color = color;
    update();
}

void ActivityIndicatorView::startAnimating() {
    // A second start is ignored, so the timer is not restarted and the phase is kept.
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    // At 80 ms a tick, the pattern makes a full turn in 960 ms.
    m_timer->start(80);
}

void ActivityIndicatorView::stopAnimating() {
    m_animating = false;
    m_timer->stop();
    setHidden(true);
}

void ActivityIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // For a 20 by 20 widget the radius is 10, so the spokes run from 4.5 to 8.5 pixels out and are
    // 2.2 pixels wide.
    const qreal radius = std::min(width(), height()) / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(m_color);
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(radius * 0.22);
    for (int i = 0; i < Spokes; ++i) {
        QColor color = m_color;
        // The spoke at index m_step gets alpha 0.25 and the one just before it gets 1.0. With
        // m_step 0, spoke 0 is at 0.25 and spoke 11 is fully opaque.
        color.setAlphaF(0.25 + 0.75 * (((i - m_step + Spokes) % Spokes) / qreal(Spokes - 1)));
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.rotate(360.0 / Spokes);
    }
}
