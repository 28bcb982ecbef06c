#include "platform/ui/ImageView.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/ScreenMetrics.h"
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
    m_pictureShown = false;
    showPicture(image);
}

void ImageView::showPicture(const Image& image) {
    m_image = image;
    m_upright = image.uprightBitmap();
    m_drawn = QPixmap();
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    const bool changed = mode != m_contentMode;
    if (changed)
        m_drawn = QPixmap();
    m_contentMode = mode;
    if (changed && m_ownForm) {
        // Laid in another way, the picture may need other pixels.
        m_formBox = QSizeF();
        refit();
    }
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
    m_pictureShown = false;
    m_ownForm = form.isNone();
    m_formBox = QSizeF();
    // An address the loader does not fetch is refused at once, whatever the view's size.
    if (m_ownForm && ImageLoader::isFetchable(url)) {
        askOwnForm(std::move(completion));
        return;
    }
    startLoad(m_ownForm ? ImageForm::forView(*this, fit(), &m_formBox) : form,
              std::move(completion));
}

void ImageView::askOwnForm(Completion completion) {
    const quint64 tag = m_loadTag;
    m_askPending = true;
    ImageForm::whenSized(*this, [this, tag, completion = std::move(completion)]() mutable {
        if (m_loadTag != tag)
            return;
        m_askPending = false;
        startLoad(ImageForm::forView(*this, fit(), &m_formBox), std::move(completion));
    });
}

ImageForm::Fit ImageView::fit() const {
    switch (m_contentMode) {
    case ContentMode::AspectFit:
        return ImageForm::Fit::Inside;
    case ContentMode::Center:
        return ImageForm::Fit::Centre;
    default:
        return ImageForm::Fit::Cover;
    }
}

void ImageView::startLoad(const ImageForm& form, Completion completion) {
    const quint64 tag = m_loadTag;
    const QUrl url = m_url;
    QPointer<ImageView> self(this);
    const quint64 id = loader()->load(
        url, form,
        [self, tag, url, completion = std::move(completion)](const Image& image,
                                                             const OptionalError& error) {
            if (!self || self->m_loadTag != tag)
                return;
            self->m_requestId = 0;
            if (!image.isNull()) {
                self->showPicture(image);
                self->m_pictureShown = true;
            }
            if (completion)
                completion(image, error, url);
            // Laid out or grown while it was on its way.
            if (self && self->m_loadTag == tag)
                self->refit();
        },
        m_retriesFailed ? ImageLoader::Failed::AskedAgain : ImageLoader::Failed::Remembered);
    if (self && m_loadTag == tag)
        m_requestId = id;
}

void ImageView::refit() {
    // A load under way is left to land (its transfer is never thrown away): it is judged then.
    if (!m_ownForm || m_url.isEmpty() || m_requestId || !m_pictureShown ||
        !ImageForm::hasSize(*this))
        return;
    const qreal ratio = ImageForm::ratioOf(*this);
    const std::optional<QSizeF> asked =
        ImageForm::refitBox(m_formBox, m_image.pixelSize(), size(), fit(), ratio);
    if (!asked)
        return;
    // Asked again for this box, from the loader's disk entry; what shows stays until the new form
    // lands.
    cancelImageLoad();
    m_pictureShown = true;
    m_formBox = *asked;
    startLoad(ImageForm::forBox(*asked, fit(), ratio), Completion());
}

void ImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refit();
}

void ImageView::cancelImageLoad() {
    ++m_loadTag;
    m_askPending = false;
    if (m_requestId && loader())
        loader()->cancel(m_requestId);
    m_requestId = 0;
}

void ImageView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (m_upright.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    const qreal radius = ViewGeometry::cornerRadius(this);
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QPainter painter(this);
    // A picture already at the view's pixels is copied as it is; one that is scaled or clipped
    // to a round is drawn so once and kept, so that a scrolling grid of avatars repaints by
    // copying instead of resampling every avatar at every step.
    // A view larger than the screen (a zoomed picture) paints only the part in sight instead.
    const QSizeF screen = ScreenMetrics::size() * ratio;
    const bool larger = qreal(pixels.width()) * pixels.height() > screen.width() * screen.height();
    if (larger ||
        (radius <= 0 && (m_contentMode == ContentMode::Center || m_upright.size() == pixels))) {
        m_drawn = QPixmap();
        drawPicture(painter, radius);
        return;
    }
    if (m_drawn.isNull() || m_drawn.size() != pixels || m_drawnRadius != radius) {
        QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter offscreen(&drawn);
        drawPicture(offscreen, radius);
        offscreen.end();
        m_drawn = QPixmap::fromImage(std::move(drawn));
        m_drawnRadius = radius;
    }
    painter.drawPixmap(0, 0, m_drawn);
}

void ImageView::drawPicture(QPainter& painter, qreal radius) const {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A rounded image view clips its picture, as round avatars need.
    if (radius > 0) {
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
