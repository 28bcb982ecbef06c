/*
 * A button with a round picture at the top and a centred caption at the bottom. configView creates
 * both children once, and layoutSubviews places them again on every resize and caption change. The
 * picture is set directly or loaded from an address, with the placeholder shown meanwhile or
 * alone.
 */
#include "widgets/SPWActionControl.h"

#include "common/SPWPalette.h"
#include "common/SPWPictures.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewGeometry.h"
#include "widgets/SPWArtworkList.h"
#include "widgets/SPWFrame.h"

namespace {
constexpr int CaptionSize = 12;
} // namespace

SPWArtworkList SPWActionControl::artwork() {
    // These are the caption's pixel size and the placeholder's picture name.
    return {{{CaptionSize}}, {{QString(SPWAvatarPlaceholder)}}};
}

SPWActionControl::SPWActionControl(const QRectF& frame, QWidget* parent)
    : Button(parent) {
    // The default invalid frame leaves the geometry as it is.
    if (frame.isValid())
        ViewGeometry::setFrame(this, frame);
    configView();
}

void SPWActionControl::configView() {
    m_imageView = new ImageView(this);
    // Taps on the picture or the caption belong to the control.
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textLabel = new Label(this);
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_textLabel->setTextColor(SPWMidText);
    QFont font = m_textLabel->font();
    font.setPixelSize(CaptionSize);
    m_textLabel->setFont(font);
    m_textLabel->setAlignment(Qt::AlignCenter);
    // This first layout uses the label's initial height until a caption is set.
    layoutSubviews();
}

void SPWActionControl::setTextColor(const QColor& color) {
    m_textLabel->setTextColor(color);
}

void SPWActionControl::setCaption(const QString& text) {
    m_textLabel->setText(text);
    // The label's fitted height feeds layoutSubviews, which then stretches it to the control's
    // width.
    const QSize fitted = m_textLabel->sizeHint();
    SPWFrame::setSize(m_textLabel, QSizeF(fitted));
    layoutSubviews();
}

void SPWActionControl::updateControlWithImage(const Image& image, const QString& text) {
    // A load still pending from an address is stopped so it cannot replace this picture.
    m_imageView->cancelImageLoad();
    m_imageView->setImage(image);
    setCaption(text);
}

void SPWActionControl::updateControlWithURL(const QUrl& url, const QString& text) {
    setCaption(text);
    if (url.isEmpty()) {
        m_imageView->cancelImageLoad();
        m_imageView->setImage(placeholderImage());
        return;
    }
    m_imageView->setImageUrl(url, placeholderImage());
}

Image SPWActionControl::placeholderImage() {
    const QPixmap pixmap = ImageLibrary::pixmap(QString(SPWAvatarPlaceholder));
    // The pixmap's device pixel ratio is carried over, so the picture keeps its size in points.
    return Image(pixmap.toImage(), pixmap.devicePixelRatio());
}

void SPWActionControl::resizeEvent(QResizeEvent* event) {
    Button::resizeEvent(event);
    layoutSubviews();
}

void SPWActionControl::layoutSubviews() {
    const qreal w = SPWFrame::width(this);
    const qreal h = SPWFrame::height(this);
    // The picture is a square as wide as the control, with a radius of half its side. If the
    // control is shorter than that width plus the caption, the caption overlaps the picture.
    ViewGeometry::setFrame(m_imageView, QRectF(0, 0, w, w));
    SPWFrame::spw_setRadius(m_imageView, w / 2);
    const qreal captionHeight = SPWFrame::height(m_textLabel);
    ViewGeometry::setFrame(m_textLabel, QRectF(0, h - captionHeight, w, captionHeight));
}
