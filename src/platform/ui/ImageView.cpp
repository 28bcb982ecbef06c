#include "platform/ui/ImageView.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ViewGeometry.h"

#include <QPainter>
#include <QPainterPath>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent) {
}

ImageView::~ImageView() {
    cancelImageLoad();
}

void ImageView::setImage(const Image& image) {
    // A picture set now wins over one still loading: the late load must not replace it.
    cancelImageLoad();
    showPicture(image);
}

void ImageView::showPicture(const Image& image) {
    m_image = image;
    m_upright = image.uprightBitmap();
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    m_contentMode = mode;
    update();
}

ImageLoader* ImageView::loader() const {
    return m_loader ? m_loader.data() : ImageLoader::shared();
}

void ImageView::setImageUrl(const QUrl& url, const Image& placeholder, Completion completion) {
    setImageUrl(url, ImageForm{}, placeholder, std::move(completion));
}

void ImageView::setImageUrl(const QUrl& url, const ImageForm& form, const Image& placeholder,
                            Completion completion) {
    cancelImageLoad();
    m_url = url;
    showPicture(placeholder);
    const quint64 tag = m_loadTag;
    QPointer<ImageView> self(this);
    const quint64 id = loader()->load(url, form,
                                      [self, tag, url, completion = std::move(completion)](
                                          const Image& image, const OptionalError& error) {
                                          if (!self || self->m_loadTag != tag)
                                              return;
                                          self->m_requestId = 0;
                                          if (!image.isNull())
                                              self->showPicture(image);
                                          if (completion)
                                              completion(image, error, url);
                                      });
    if (self && m_loadTag == tag)
        m_requestId = id;
}

void ImageView::cancelImageLoad() {
    ++m_loadTag;
    if (m_requestId && loader())
        loader()->cancel(m_requestId);
    m_requestId = 0;
}

void ImageView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (m_upright.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A rounded image view clips its picture, as round avatars need.
    if (const qreal radius = ViewGeometry::cornerRadius(this); radius > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(rect()), radius, radius);
        painter.setClipPath(rounded);
    }
    const QSizeF box = size();
    const QSizeF own = m_image.size();
    QRectF target(QPointF(0, 0), box);
    switch (m_contentMode) {
    case ContentMode::ScaleToFill:
        break;
    case ContentMode::AspectFit:
    case ContentMode::AspectFill: {
        const QSizeF scaled = own.scaled(box, m_contentMode == ContentMode::AspectFit
                                                  ? Qt::KeepAspectRatio
                                                  : Qt::KeepAspectRatioByExpanding);
        target = QRectF(
            QPointF((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2),
            scaled);
        painter.setClipRect(rect(), Qt::IntersectClip);
        break;
    }
    case ContentMode::Center:
        target = QRectF(QPointF((box.width() - own.width()) / 2, (box.height() - own.height()) / 2),
                        own);
        painter.setClipRect(rect(), Qt::IntersectClip);
        break;
    }
    painter.drawImage(target, m_upright);
}

void ImageView::setImageLoader(ImageLoader* loader) {
    m_loader = loader;
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
