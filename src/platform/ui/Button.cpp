/*
 * Implements a button whose values are kept per state, with the normal state's value used as the
 * fallback. content() places the image and the title; painting and sizeHint() both read what it
 * produces. Loading a picture by address runs in three steps: setImageUrl, then
 * ImageForm::whenSized, then startImageLoad, and refitImage may ask again later. Each callback
 * carries the m_loadTag value from when it was made and does nothing once the tag has moved on.
 * Exclusive touch uses one pointer, shared by all buttons, to the button being pressed.
 */
#include "platform/ui/Button.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {
// Off until setExclusiveTouchEverywhere(true); every button shares it.
bool exclusiveEverywhere = false;
// The button whose press is under way; QPointer, so a deleted button does not keep blocking
// others.
QPointer<Button>& buttonBeingTouched() {
    static QPointer<Button> value;
    return value;
}
constexpr int imageTitleGap = 4;
} // namespace

Button::Button(QWidget* parent)
    : QAbstractButton(parent) {
    m_font = font();
    // Gives Normal a blue title colour, so a button given no colour still shows its title in blue.
    m_titleColors.insert(State::Normal, SystemColors::Blue);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // clicked fires on a press and release inside the button; it runs the actions added with
    // addTouchUpInside.
    connect(this, &QAbstractButton::clicked, this, [this] { sendTouchUpInside(); });
}

Button::~Button() {
    // Moves the tag on and cancels any request the loader still holds for this button.
    cancelImageLoad();
}

template <typename T>
T Button::lookup(const QHash<State, T>& values, State state) const {
    // A state without its own entry gets Normal's, for example Highlighted with no title shows the
    // normal title. If Normal has no entry either, the result is a default value: a null pixmap or
    // an empty string.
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
    m_imageUrl = url;
    m_imageState = state;
    // Cleared so refitImage does nothing until a picture for this address has arrived.
    m_loadedPixels = QSize();
    setImage(placeholder, state);
    // Read after cancelImageLoad() has moved the tag on, so only this request matches it.
    const quint64 tag = m_loadTag;
    m_askPending = true;
    ImageForm::whenSized(*this, [this, tag] {
        // A later setImageUrl or cancelImageLoad moved the tag, so this ask is stale.
        if (m_loadTag != tag)
            return;
        m_askPending = false;
        // m_imageBox is passed along for the box asked for; refitImage later compares against it.
        startImageLoad(ImageForm::forView(*this, ImageForm::Fit::Cover, &m_imageBox));
    });
}

void Button::startImageLoad(const ImageForm& form) {
    const quint64 tag = m_loadTag;
    const State state = m_imageState;
    QPointer<Button> self(this);
    // The callback holds a guarded pointer and the tag, so it does nothing if the button is gone
    // or the load was replaced.
    const quint64 id = ImageLoader::shared()->load(
        m_imageUrl, form, [self, tag, state](const Image& image, const OptionalError&) {
            if (!self || self->m_loadTag != tag)
                return;
            // The request is over; with the id cleared, refitImage may run again.
            self->m_requestId = 0;
            if (image.isNull())
                return;
            self->m_loadedPixels = image.pixelSize();
            QPixmap picture = QPixmap::fromImage(image.uprightBitmap());
            picture.setDevicePixelRatio(image.scale());
            // setImage is virtual and may do anything, hence the fresh check of self and tag
            // before refitting.
            self->setImage(picture, state);
            // Laid out or grown while it was on its way.
            if (self && self->m_loadTag == tag)
                self->refitImage();
        });
    // Keeps the id only if load() did not delete the button or replace the load on the way;
    // otherwise a stale id would report a load under way.
    if (self && m_loadTag == tag)
        m_requestId = id;
}

void Button::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    // A button that has grown may now need a bigger picture than the one asked for.
    refitImage();
}

void Button::refitImage() {
    // A load under way is left to land (its transfer is never thrown away): it is judged then.
    if (m_imageUrl.isEmpty() || m_requestId || m_loadedPixels.isEmpty() ||
        !ImageForm::hasSize(*this))
        return;
    const qreal ratio = ImageForm::ratioOf(*this);
    const std::optional<QSizeF> asked =
        ImageForm::refitBox(m_imageBox, m_loadedPixels, size(), ImageForm::Fit::Cover, ratio);
    // No box means the picture loaded still serves this size.
    if (!asked)
        return;
    // Asked again for this box, from the loader's disk entry; the picture shown stays meanwhile.
    const QUrl url = m_imageUrl;
    // cancelImageLoad() clears the address and the pixel size, so both are saved and restored
    // around it; the tag bump drops the old request.
    const QSize loaded = m_loadedPixels;
    cancelImageLoad();
    m_imageUrl = url;
    m_loadedPixels = loaded;
    m_imageBox = *asked;
    startImageLoad(ImageForm::forBox(*asked, ImageForm::Fit::Cover, ratio));
}

void Button::cancelImageLoad() {
    // Every pending callback captured the old tag, so bumping it turns them all into no-ops.
    ++m_loadTag;
    m_askPending = false;
    m_imageUrl = QUrl();
    m_loadedPixels = QSize();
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
    // The checks run in priority order, so a disabled button that is also selected shows Disabled.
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
    // Empty functions are dropped, so sendTouchUpInside never calls one.
    if (action)
        m_actions.push_back(std::move(action));
}

void Button::sendTouchUpInside() {
    if (!isEnabled())
        return;
    // An action may delete the button (a screen closing itself); copy first, stop if gone.
    const std::vector<Action> actions = m_actions;
    QPointer<Button> alive(this);
    // The run uses the copy, so an action that adds or removes actions does not change this tap.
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
    // For example, a 20-point image and a title 50 wide give 20 + 4 + 50 = 74 wide, with the
    // height of the taller of the two.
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
    // At least 1×1, so a button with no content still has a size.
    return QSize(std::max(width, 1), std::max(height, 1));
}

Button::Content Button::content(State state) const {
    Content c;
    c.image = image(state);
    c.title = title(state);
    const QFontMetrics metrics(m_font);
    const QSizeF imageSize = c.image.isNull() ? QSizeF() : c.image.deviceIndependentSize();
    // The gap appears only when there is both an image and a title.
    const qreal gap = (!c.image.isNull() && !c.title.isEmpty()) ? imageTitleGap : 0;
    // A title of several lines ("今天\n12月14日") is a centred block as wide as its longest line.
    const QStringList lines = c.title.split(QLatin1Char('\n'));
    qreal textWidth = 0;
    for (const QString& line : lines)
        textWidth = std::max<qreal>(textWidth, metrics.horizontalAdvance(line));
    // A long name as a title ends in "…" within the button, as a label's does.
    const qreal room =
        width() - m_titleInsets.left() - m_titleInsets.right() - imageSize.width() - gap;
    // The half-point slack keeps rounding from eliding a title that fits. For example, a button
    // 100 wide with a 20-wide image and no insets has room of 100 − 20 − 4 = 76, so a title 80
    // wide is cut to fit 76.
    if (lines.size() == 1 && !c.title.isEmpty() && textWidth > room + 0.5) {
        c.title = metrics.elidedText(c.title, Qt::ElideRight, std::max(0, int(room)));
        textWidth = metrics.horizontalAdvance(c.title);
    }
    const qreal contentWidth = imageSize.width() + gap + textWidth;
    // Centred means equal space on both sides: content 74 wide in a button 100 wide starts at x =
    // 13.
    qreal x = m_contentAlignment.testFlag(Qt::AlignLeft) ? 0 : (width() - contentWidth) / 2;
    if (!c.image.isNull()) {
        c.imageRect =
            QRectF(x, (height() - imageSize.height()) / 2, imageSize.width(), imageSize.height());
        x += imageSize.width() + gap;
    }
    if (!c.title.isEmpty()) {
        // Shifted by the left inset minus the right one; one point wider than the text, so
        // drawText does not clip its last glyph.
        c.titleArea =
            QRectF(x + m_titleInsets.left() - m_titleInsets.right(), m_titleInsets.top(),
                   textWidth + 1, height() - m_titleInsets.top() - m_titleInsets.bottom());
        // A block of lines, each of the font's height, centred vertically within the area.
        const qreal blockHeight = metrics.height() * lines.size();
        c.titleRect =
            QRectF(c.titleArea.left(), c.titleArea.top() + (c.titleArea.height() - blockHeight) / 2,
                   textWidth, blockHeight);
    }
    return c;
}

QString Button::shownTitle() const {
    return content(currentState()).title;
}

QRectF Button::titleRect() const {
    return content(currentState()).titleRect;
}

QRectF Button::imageRect() const {
    return content(currentState()).imageRect;
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const State state = currentState();
    const QPixmap background = backgroundImage(state);
    if (!background.isNull())
        painter.drawPixmap(rect(), background);

    const Content c = content(state);
    if (!c.image.isNull()) {
        // Without images of its own a pressed button dims, as on the phone.
        if (state == State::Highlighted && !m_images.contains(State::Highlighted))
            painter.setOpacity(0.4);
        painter.drawPixmap(c.imageRect, c.image, QRectF(c.image.rect()));
        painter.setOpacity(1.0);
    }
    if (!c.title.isEmpty()) {
        QColor color = titleColor(state);
        // With no highlighted colour of its own, the title dims to 40% alpha while pressed.
        if (state == State::Highlighted && !m_titleColors.contains(State::Highlighted))
            color.setAlphaF(0.4f);
        painter.setPen(color);
        painter.setFont(m_font);
        // A single line is left-aligned in its area so that an elided title starts where it was
        // measured; several lines are centred as a block.
        const int alignment = c.title.contains(QLatin1Char('\n'))
                                  ? int(Qt::AlignCenter)
                                  : int(Qt::AlignVCenter | Qt::AlignLeft);
        painter.drawText(c.titleArea, alignment, c.title);
    }
}

void Button::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes to the parent; m_tracking stays false, so the matching release is
    // ignored too.
    if (exclusiveEverywhere && buttonBeingTouched() && buttonBeingTouched() != this) {
        event->ignore();
        return;
    }
    buttonBeingTouched() = this;
    m_tracking = true;
    QAbstractButton::mousePressEvent(event);
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    // This release belongs to a press the button ignored, so it does not click.
    if (!m_tracking) {
        event->ignore();
        return;
    }
    m_tracking = false;
    // The pointer is cleared only if it still points to this button.
    if (buttonBeingTouched() == this)
        buttonBeingTouched() = nullptr;
    QAbstractButton::mouseReleaseEvent(event);
}
