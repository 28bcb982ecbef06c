#include "widgets/SPWBroadcastButton.h"

#include "common/AppDelegateCalls.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ViewGeometry.h"

namespace {
constexpr qreal DotSide = 5;
} // namespace

SPWBroadcastButton::SPWBroadcastButton(QWidget* parent)
    : Button(parent) {
    configButton();
}

void SPWBroadcastButton::configButton() {
    setImage(ImageLibrary::pixmap(QStringLiteral("guangbo-conmon")));
    QFont font = titleFont();
    font.setPixelSize(12);
    setTitleFont(font);
    setTitleColor(Qt::white);
    addTouchUpInside([this] { showBroadcast(); });
    resize(sizeHint());
    if (AppDelegateCalls* app = AppDelegateCalls::shared();
        app && app->isEnterByClickNotification())
        showNewBroadcast();
}

QSize SPWBroadcastButton::sizeHint() const {
    return Button::sizeHint() + QSize(2 * DotRoom, 2 * DotRoom);
}

QPointF SPWBroadcastButton::redDotOrigin() const {
    return m_isDirector ? QPointF(35, 5) : QPointF(20, -3);
}

void SPWBroadcastButton::showNewBroadcast() {
    if (!m_redDot) {
        m_redDot = new QWidget(this);
        ViewGeometry::setBackgroundColor(m_redDot, QColor(255, 59, 48));
        ViewGeometry::setCornerRadius(m_redDot, DotSide / 2);
        // Taps on the dot are taps on the button.
        m_redDot->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_dotOrigin = redDotOrigin();
    placeRedDot();
    m_redDot->show();
    m_redDot->raise();
}

void SPWBroadcastButton::placeRedDot() {
    if (!m_redDot)
        return;
    // The picture (with the title, when there is one) is centred in the widget.
    const QSize content = Button::sizeHint();
    const QPointF picture((width() - content.width()) / 2.0, (height() - content.height()) / 2.0);
    ViewGeometry::setFrame(m_redDot, QRectF(picture + m_dotOrigin, QSizeF(DotSide, DotSide)));
}

void SPWBroadcastButton::resizeEvent(QResizeEvent* event) {
    Button::resizeEvent(event);
    placeRedDot();
}

void SPWBroadcastButton::hiddenRedDot() {
    if (m_redDot)
        m_redDot->hide();
}

void SPWBroadcastButton::showBroadcast() {
    hiddenRedDot();
    if (m_buttonTouched)
        m_buttonTouched(this);
}

bool SPWBroadcastButton::showsNewMark() const {
    return m_redDot && !m_redDot->isHidden();
}
