/*
 * A round avatar button. Every picture goes through setImage, which keeps the original per state
 * in m_pictures and hands Button a copy cut to a circle at the current size. Resize and paint
 * events redo the cut whenever the size differs from m_roundedAt. A tap ends editing in the window
 * and shows the photo picker; the picker is created on first use, parented to the button, and has
 * a callback that puts the chosen picture in.
 */
#include "widgets/SPWHeadButton.h"

#include "common/SPWPictures.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "widgets/SPWSelectPhoto.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {
QPixmap roundFilled(const QPixmap& picture, const QSize& size) {
    // A null picture or an empty size, as on a button not yet sized, is returned uncut.
    if (picture.isNull() || size.isEmpty())
        return picture;
    const qreal dpr = picture.devicePixelRatio();
    // The result keeps the picture's device pixel ratio: a 40×40 button with a ratio-2 picture
    // gets an 80×80 pixmap.
    QPixmap round(size * dpr);
    round.setDevicePixelRatio(dpr);
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(QPointF(0, 0), QSizeF(size)));
    painter.setClipPath(circle);
    // Aspect fill: the picture covers the circle, centred, the overflow cut off.
    const QSizeF source = QSizeF(picture.size()) / dpr;
    // The larger ratio covers both sides: a 200×100 picture in 40×40 gives max(0.2, 0.4) = 0.4,
    // drawn 80×40 at x = −20.
    const qreal factor = std::max(size.width() / source.width(), size.height() / source.height());
    const QSizeF drawn = source * factor;
    const QRectF target(
        QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    return round;
}
} // namespace

SPWHeadButton::SPWHeadButton(QWidget* parent)
    : Button(parent) {
    initViews();
}

SPWHeadButton* SPWHeadButton::stillAvatar(QWidget* parent) {
    auto* avatar = new SPWHeadButton(parent);
    // Ignores the mouse, so no tap ever reaches buttonAction; the button only shows the picture.
    avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    avatar->setImage(ImageLibrary::pixmap(QString(SPWAvatarPlaceholder)));
    return avatar;
}

void SPWHeadButton::loadAvatar(const QString& url) {
    const QPixmap placeholder = ImageLibrary::pixmap(QString(SPWAvatarPlaceholder));
    if (url.isEmpty()) {
        // Nobody to ask: no picture yet, or a row made ready for another child.
        cancelImageLoad();
        setImage(placeholder);
        return;
    }
    setImageUrl(QUrl(url), State::Normal, placeholder);
}

void SPWHeadButton::initViews() {
    addTouchUpInside([this] { buttonAction(); });
}

void SPWHeadButton::setSelectPhoto(SPWSelectPhoto* selectPhoto) {
    if (m_selectPhoto == selectPhoto)
        return;
    delete m_selectPhoto;
    m_selectPhoto = selectPhoto;
    // Parented to the button, so Qt deletes it along with the button.
    if (m_selectPhoto)
        m_selectPhoto->setParent(this);
}

OptionalString SPWHeadButton::headImageURL() const {
    // Answers nullopt until a picker exists.
    return m_selectPhoto ? m_selectPhoto->imageURL() : std::nullopt;
}

void SPWHeadButton::buttonAction() {
    if (QWidget* window = Application::shared()->window())
        TextField::endEditing(window);
    if (!m_selectPhoto) {
        auto* picker = new SPWSelectPhoto(this);
        picker->setHaveTakePhoto(false);
        picker->setNeedResizeImage(true);
        picker->setSizeLimit(QSizeF(300, 300));
        // The picker can call back after the button is gone; the QPointer makes that call do
        // nothing.
        QPointer<SPWHeadButton> self(this);
        picker->setCallback([self](const QString&, const Image& image) {
            if (self)
                self->updateImage(image);
        });
        setSelectPhoto(picker);
    }
    m_selectPhoto->showPhotoSelection(m_parentViewController);
}

void SPWHeadButton::setImage(const QPixmap& image, State state) {
    // The uncut original is kept per state, so a later size is cut from it rather than from an
    // earlier circle.
    m_pictures.insert(state, image);
    // The size this cut was made at; resize and paint events skip the work until the size changes.
    m_roundedAt = size();
    Button::setImage(roundFilled(image, m_roundedAt), state);
}

void SPWHeadButton::roundAgainIfResized() {
    if (m_roundedAt == size())
        return;
    m_roundedAt = size();
    // Every stored state is cut again at the new size.
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        Button::setImage(roundFilled(it.value(), m_roundedAt), it.key());
}

void SPWHeadButton::updateImage(const Image& image) {
    if (image.isNull())
        return;
    // The picture just chosen wins over one still on its way, or asked for again at a new size.
    cancelImageLoad();
    QPixmap picture = QPixmap::fromImage(image.uprightBitmap());
    // Takes the image's scale, so roundFilled measures the picture in points.
    picture.setDevicePixelRatio(image.scale());
    setImage(picture, State::Normal);
}

void SPWHeadButton::resizeEvent(QResizeEvent* event) {
    Button::resizeEvent(event);
    // Clipped to a circle: the corner radius is half the width.
    setMask(QRegion(rect(), QRegion::Ellipse));
    roundAgainIfResized();
}

void SPWHeadButton::paintEvent(QPaintEvent* event) {
    // A size given while the button was hidden reaches resizeEvent only when it shows.
    roundAgainIfResized();
    Button::paintEvent(event);
}
