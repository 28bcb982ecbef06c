#include "platform/ui/Button.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
bool exclusiveEverywhere = false;
QPointer<Button>& buttonBeingTouched() {
    static QPointer<Button> value;
    return value;
}
constexpr int imageTitleGap = 4;
} // namespace

Button::Button(QWidget* parent)
    : QAbstractButton(parent) {
    m_font = font();
    m_titleColors.insert(State::Normal, SystemColors::Blue);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { sendTouchUpInside(); });
}

Button::~Button() {
    cancelImageLoad();
}

template <typename T>
T Button::lookup(const QHash<State, T>& values, State state) const {
    auto it = values.constFind(state);
    if (it != values.constEnd())
        return *it;
    return values.value(State::Normal);
}

void Button::setTitle(const QString& title, State state) {
    m_titles.insert(state, title);
    updateGeometry();
    update();
}

QString Button::title(State state) const {
    return lookup(m_titles, state);
}

void Button::setTitleColor(const QColor& color, State state) {
    m_titleColors.insert(state, color);
    update();
}

QColor Button::titleColor(State state) const {
    return lookup(m_titleColors, state);
}

void Button::setImage(const QPixmap& image, State state) {
    m_images.insert(state, image);
    updateGeometry();
    update();
}

QPixmap Button::image(State state) const {
    return lookup(m_images, state);
}

void Button::setImageUrl(const QUrl& url, State state, const QPixmap& placeholder) {
    cancelImageLoad();
    setImage(placeholder, state);
    const quint64 tag = m_loadTag;
    QPointer<Button> self(this);
    const quint64 id = ImageLoader::shared()->load(
        url, [self, tag, state](const Image& image, const OptionalError&) {
            if (!self || self->m_loadTag != tag)
                return;
            self->m_requestId = 0;
            if (image.isNull())
                return;
            QPixmap picture = QPixmap::fromImage(image.uprightBitmap());
            picture.setDevicePixelRatio(image.scale());
            self->setImage(picture, state);
        });
    if (self && m_loadTag == tag)
        m_requestId = id;
}

void Button::cancelImageLoad() {
    ++m_loadTag;
    if (m_requestId)
        ImageLoader::shared()->cancel(m_requestId);
    m_requestId = 0;
}

void Button::setBackgroundImage(const QPixmap& image, State state) {
    m_backgrounds.insert(state, image);
    update();
}

QPixmap Button::backgroundImage(State state) const {
    return lookup(m_backgrounds, state);
}

void Button::setTitleFont(const QFont& font) {
    m_font = font;
    updateGeometry();
    update();
}

Button::State Button::currentState() const {
    if (!isEnabled())
        return State::Disabled;
    if (isDown())
        return State::Highlighted;
    if (m_selected)
        return State::Selected;
    return State::Normal;
}

void Button::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void Button::addTouchUpInside(Action action) {
    if (action)
        m_actions.push_back(std::move(action));
}

void Button::sendTouchUpInside() {
    if (!isEnabled())
        return;
    // An action may delete the button (a screen closing itself); copy first, stop if gone.
    const std::vector<Action> actions = m_actions;
    QPointer<Button> alive(this);
    for (const Action& action : actions) {
        action();
        if (!alive)
            return;
    }
}

void Button::setExclusiveTouchEverywhere(bool exclusive) {
    exclusiveEverywhere = exclusive;
}

bool Button::exclusiveTouchEverywhere() {
    return exclusiveEverywhere;
}

void Button::setTitleEdgeInsets(const QMarginsF& insets) {
    m_titleInsets = insets;
    update();
}

void Button::setContentHorizontalAlignment(Qt::Alignment alignment) {
    m_contentAlignment = alignment;
    update();
}

QSize Button::sizeHint() const {
    const State state = currentState();
    const QPixmap img = image(state);
    const QString text = title(state);
    const QFontMetrics metrics(m_font);
    int width = 0;
    int height = 0;
    if (!img.isNull()) {
        const QSizeF logical = img.deviceIndependentSize();
        width += int(std::ceil(logical.width()));
        height = int(std::ceil(logical.height()));
    }
    if (!text.isEmpty()) {
        if (width > 0)
            width += imageTitleGap;
        width += metrics.horizontalAdvance(text);
        height = std::max(height, metrics.height());
    }
    return QSize(std::max(width, 1), std::max(height, 1));
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const State state = currentState();
    const QPixmap background = backgroundImage(state);
    if (!background.isNull())
        painter.drawPixmap(rect(), background);

    const QPixmap img = image(state);
    const QString text = title(state);
    const QFontMetrics metrics(m_font);
    const QSizeF imageSize = img.isNull() ? QSizeF() : img.deviceIndependentSize();
    // A title of several lines ("今天\n12月14日") is a centred block as wide as its longest line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    qreal textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max<qreal>(textWidth, metrics.horizontalAdvance(line));
    const qreal gap = (!img.isNull() && !text.isEmpty()) ? imageTitleGap : 0;
    const qreal contentWidth = imageSize.width() + gap + textWidth;
    qreal x = m_contentAlignment.testFlag(Qt::AlignLeft) ? 0 : (width() - contentWidth) / 2;
    if (!img.isNull()) {
        const QRectF target(x, (height() - imageSize.height()) / 2, imageSize.width(),
                            imageSize.height());
        // Without images of its own a pressed button dims, as on the phone.
        if (state == State::Highlighted && !m_images.contains(State::Highlighted))
            painter.setOpacity(0.4);
        painter.drawPixmap(target, img, QRectF(img.rect()));
        painter.setOpacity(1.0);
        x += imageSize.width() + gap;
    }
    if (!text.isEmpty()) {
        QColor color = titleColor(state);
        if (state == State::Highlighted && !m_titleColors.contains(State::Highlighted))
            color.setAlphaF(0.4f);
        painter.setPen(color);
        painter.setFont(m_font);
        const QRectF area(x + m_titleInsets.left() - m_titleInsets.right(), m_titleInsets.top(),
                          textWidth + 1, height() - m_titleInsets.top() - m_titleInsets.bottom());
        const int alignment =
            lines.size() > 1 ? int(Qt::AlignCenter) : int(Qt::AlignVCenter | Qt::AlignLeft);
        painter.drawText(area, alignment, text);
    }
}

void Button::mousePressEvent(QMouseEvent* event) {
    if (exclusiveEverywhere && buttonBeingTouched() && buttonBeingTouched() != this) {
        event->ignore();
        return;
    }
    buttonBeingTouched() = this;
    m_tracking = true;
    QAbstractButton::mousePressEvent(event);
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracking) {
        event->ignore();
        return;
    }
    m_tracking = false;
    if (buttonBeingTouched() == this)
        buttonBeingTouched() = nullptr;
    QAbstractButton::mouseReleaseEvent(event);
}
