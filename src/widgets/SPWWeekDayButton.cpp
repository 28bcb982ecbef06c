/*
 * Draws the button itself. It first stretches the current state's background image over the whole
 * button, then draws that state's title centred, so each line of a two-line title is centred on
 * its own.
 */
#include "widgets/SPWWeekDayButton.h"

#include <QPainter>

SPWWeekDayButton::SPWWeekDayButton(QWidget* parent)
    : Button(parent) {
}

void SPWWeekDayButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const State state = currentState();
    const QPixmap background = backgroundImage(state);
    if (!background.isNull())
        painter.drawPixmap(rect(), background);
    painter.setPen(titleColor(state));
    painter.setFont(titleFont());
    painter.drawText(QRectF(rect()), Qt::AlignCenter, title(state));
}
