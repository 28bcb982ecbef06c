#include "widgets/SPWBroadcastButton.h"

#include "common/AppDelegateCalls.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewGeometry.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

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
    configure();
}

void SPWBroadcastButton::configure() {
    if (AppDelegateCalls* app = AppDelegateCalls::shared();
        app && app->isEnterByClickNotification())
        showNewBroadcast();
}

void SPWBroadcastButton::setShowsNewMark(bool shows) {
    if (shows)
        showNewBroadcast();
    else
        hiddenRedDot();
}

QSize SPWBroadcastButton::sizeHint() const {
    const QSize content = Button::sizeHint();
    const QPointF dot = redDotOrigin();
    // The director's dot has a fixed place on the button itself (its home gives the button a
    // 48-point square): the button only has to reach it.
    if (m_isDirector)
        return content.expandedTo(
            QSize(int(std::ceil(dot.x() + DotSide)) + 1, int(std::ceil(dot.y() + DotSide)) + 1));
    // Room for the dot on every side of the picture, so that the picture stays centred.
    const int sides = std::max(DotRoom, int(std::ceil(dot.x() + DotSide - content.width())) + 1);
    const int ends = std::max(DotRoom, int(std::ceil(-dot.y())) + 1);
    return content + QSize(2 * sides, 2 * ends);
}

void SPWBroadcastButton::setIsDirector(bool isDirector) {
    m_isDirector = isDirector;
    resize(sizeHint());
    updateGeometry();
}

QPointF SPWBroadcastButton::redDotOrigin() const {
    return m_isDirector ? QPointF(35, 5) : QPointF(20, -3);
}

void SPWBroadcastButton::showNewBroadcast() {
    if (!m_redDot) {
        m_redDot = new QWidget(this);
        ViewGeometry::setBackgroundColor(m_redDot, SystemColors::Red);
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
    // The director's dot stands on the button; the others' on the picture (with the title, when
    // there is one), which is centred in the widget.
    const QSize content = Button::sizeHint();
    const QPointF picture = m_isDirector ? QPointF()
                                         : QPointF((width() - content.width()) / 2.0,
                                                   (height() - content.height()) / 2.0);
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

bool SPWBroadcastButton::hasUnread(const QJsonArray& messages) {
    return std::any_of(messages.begin(), messages.end(), [](const QJsonValue& message) {
        const QJsonValue flag = message.toObject().value(QStringLiteral("is_read"));
        return flag.isString() ? flag.toString() == QLatin1String("0")
                               : flag.isDouble() && flag.toDouble() == 0;
    });
}
