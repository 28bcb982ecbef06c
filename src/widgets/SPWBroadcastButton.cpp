#include "widgets/SPWBroadcastButton.h"

#include "common/AppDelegateCalls.h"
#include "platform/ui/ImageLibrary.h"

#include <QPainter>

SPWBroadcastButton::SPWBroadcastButton(QWidget* parent)
    : Button(parent) {
    setImage(ImageLibrary::pixmap(QStringLiteral("broadcast"), QSizeF(24, 24)));
    setFixedSize(32, 32);
}

void SPWBroadcastButton::configure() {
    if (AppDelegateCalls* app = AppDelegateCalls::shared();
        app && app->isEnterByClickNotification())
        setShowsNewMark(true);
}

void SPWBroadcastButton::setShowsNewMark(bool shows) {
    if (m_showsNewMark == shows)
        return;
    m_showsNewMark = shows;
    update();
}

void SPWBroadcastButton::paintEvent(QPaintEvent* event) {
    Button::paintEvent(event);
    if (!m_showsNewMark)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(77, 201, 227), 1.5));
    painter.setBrush(QColor(255, 59, 48));
    painter.drawEllipse(QRectF(width() - 11, 3, 8, 8));
}
