/*
 * Builds the crop editor, lets a child scroll view draw and move the photo through the editor's
 * own geometry, and turns a choice into a cut picture for the delegate. The scroll view holds a
 * pointer to m_geometry, so it relies on being a child that goes away with the editor. Choose ends
 * any drag, clamps the offset, cuts cutRect from the photo, and redraws the cut at twice the crop
 * size. The static helpers cut, resize and pick a centred square for other callers.
 */
#include "widgets/KJImageEditorView.h"

#include "common/SPWPalette.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenMetrics.h"
#include "widgets/KJPictureEditorScrollView.h"

#include <QPixmap>
#include <cmath>

namespace {
constexpr qreal BarHeight = 60;

QString sizeText(const QSizeF& size) {
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

// Whole pixels whose edges lie nearest to the fractional ones.
QRect roundedRect(const QRectF& rect) {
    // Each edge is rounded on its own, so the width is right minus left. For example, 20.8 to
    // 221.2 becomes 21 to 221, a width of 200.
    const int left = int(std::lround(rect.left()));
    const int top = int(std::lround(rect.top()));
    const int right = int(std::lround(rect.right()));
    const int bottom = int(std::lround(rect.bottom()));
    return QRect(left, top, right - left, bottom - top);
}
} // namespace

// The default cover is a square crop frame as wide as the editor, with the main colour as its
// border.
KJImageEditorView::KJImageEditorView(const QRectF& frame, const Image& photo, QWidget* parent)
    : KJImageEditorView(frame, photo, CreateWallRectCover(frame.width()), parent) {
}

KJImageEditorView::KJImageEditorView(const QRectF& frame, const Image& photo,
                                     const WallRectCover& cover, QWidget* parent)
    : QWidget(parent)
    , m_photo(photo) {
    // The widget gets a rounded rectangle, while the geometry below uses the unrounded frame size.
    setGeometry(frame.toRect());
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    m_imageSize = photo.size();
    m_geometry = KJImageEditorGeometry(frame.size(), m_imageSize, cover.size);
    build(cover);
}

KJImageEditorView::WallRectCover KJImageEditorView::CreateWallRectCover(qreal editorWidth) {
    // The width passes through float, so the square's side is rounded to single precision.
    const qreal side = qreal(float(editorWidth));
    return {QSizeF(side, side), SPWMainColor};
}

void KJImageEditorView::build(const WallRectCover& cover) {
    const qreal w = width();
    const qreal h = height();
    // The scroll view is built after m_geometry is assigned, so it points at the final geometry.
    // The bar and buttons are created after it, so they stack above it.
    m_pScrollView = new KJPictureEditorScrollView(
        &m_geometry, QPixmap::fromImage(m_photo.uprightBitmap()), this);
    m_pScrollView->setGeometry(0, 0, int(w), int(h));
    m_pScrollView->setBorderColor(cover.border);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setGeometry(QRectF(0, h - BarHeight, w, BarHeight).toRect());
    bar->setAutoFillBackground(true);
    QPalette dim = bar->palette();
    dim.setColor(QPalette::Window, spw_veil(128));
    bar->setPalette(dim);

    m_cancelButton = new Button(this);
    m_cancelButton->setGeometry(QRectF(5, h - 50, 50, 40).toRect());
    m_cancelButton->setTitle(QStringLiteral("取消"));
    m_cancelButton->setTitleColor(Qt::white);
    m_cancelButton->addTouchUpInside([this] { Cancel(); });

    m_chooseButton = new Button(this);
    m_chooseButton->setGeometry(QRectF(w - 60, h - 50, 50, 40).toRect());
    m_chooseButton->setTitle(QStringLiteral("选择"));
    m_chooseButton->setTitleColor(Qt::white);
    m_chooseButton->addTouchUpInside([this] { Choose(); });
}

void KJImageEditorView::Cancel() {
    if (KJImageEditorViewDelegate* delegate = m_pDelegate.get())
        delegate->KJImageEditorCancelEditingImage();
    // The delegate hears first. deleteLater keeps the object valid until control returns to the
    // event loop.
    hide();
    setParent(nullptr);
    deleteLater();
}

void KJImageEditorView::Choose() {
    // Ending a drag clamps the offset. The clamp below also covers an offset set by setOffset
    // without a drag.
    if (m_pScrollView->isDragging())
        m_pScrollView->endDrag();
    m_geometry.clampOffset();
    SPWLogError(
        QStringLiteral("ImageView frame is {{0, 0}, %1}").arg(sizeText(m_geometry.contentSize())));
    const QSizeF crop = m_geometry.cropSize();
    m_pResultImage = imageOfRect(m_geometry.cutRect(), m_photo);
    // For a 320×320 frame, the cut is redrawn at 640×640 points. A cut narrower than that is
    // returned as it is.
    m_pResultImage = imageWithImage(m_pResultImage, crop * 2);
    // The delegate may drop its last reference to this editor; leave first, then answer.
    hide();
    setParent(nullptr);
    deleteLater();
    // The delegate is answered after deleteLater, which is still safe here because deletion waits
    // for the event loop.
    if (KJImageEditorViewDelegate* delegate = m_pDelegate.get())
        delegate->KJImageEditorFinishedEditingImage(m_pResultImage);
}

Image KJImageEditorView::imageOfRect(const QRectF& rect, const Image& image) {
    // Photos from the picker have scale 1, so points are pixels here.
    const QRectF pixels(rect.topLeft() * image.scale(), rect.size() * image.scale());
    const Image output = image.cut(roundedRect(pixels)).withScale(1.0);
    SPWLogError(QStringLiteral("outputImage = %1").arg(sizeText(output.size())));
    return output;
}

Image KJImageEditorView::imageWithImage(const Image& image, const QSizeF& size) {
    // A null picture, or one narrower than size in points, comes back unchanged.
    if (image.isNull() || image.size().width() < size.width())
        return image;
    const qreal scale = ScreenMetrics::scale();
    // Points times the screen scale gives pixels. For example, 640 at scale 2 is 1280×1280 pixels,
    // tagged scale 2 so the result still measures 640 points.
    const QSize pixels(int(std::lround(size.width() * scale)),
                       int(std::lround(size.height() * scale)));
    return image.resized(pixels, Image::InterpolationQuality::High).withScale(scale);
}

Image KJImageEditorView::Get640PixImageFromImage(const Image& image, const QRectF& rect) {
    const Image output = imageWithImage(imageOfRect(rect, image), QSizeF(640, 640));
    SPWLogError(QStringLiteral("outputImage111 = %1").arg(sizeText(output.size())));
    return output;
}

Image KJImageEditorView::Get640PixImageFromImageOfCenterBigestRect(const Image& image) {
    const QSizeF size = image.size();
    // k maps screen height onto image height, and d is the screen's width at that ratio. For
    // example, a 750×1334 picture on a 375×667 screen gives k = 2 and d = 750, so the rect is (0,
    // 292, 750, 750).
    const qreal k = size.height() / ScreenMetrics::height();
    const qreal d = k * ScreenMetrics::width();
    return Get640PixImageFromImage(image,
                                   QRectF((size.width() - d) / 2, (size.height() - d) / 2, d, d));
}
