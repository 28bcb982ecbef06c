/*
 * Shows one picture full screen in a zoomable scroll view; setPropImage sizes it and
 * scrollViewDidZoom keeps it centred while zooming. StartReviewImages shows a thumbnail and
 * replaces it with the full-size picture if the load succeeds. Presses drive two single-shot
 * timers: the long-press timer opens the save sheet, and the single-tap timer, started by
 * handleTap and stopped by a double click, runs CancelReviewImage. m_closing blocks taps, zooms
 * and the save sheet from the moment the fade-out starts until it ends with deleteLater.
 */
#include "widgets/ZVCheckBigImageView.h"

#include "platform/foundation/Log.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Timer.h"
#include "platform/ui/ViewGeometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

namespace {
constexpr qreal MaximumZoom = 3.0;
}

ZVCheckBigImageView::ZVCheckBigImageView(const QRectF& frame, QWidget* parent)
    : ScrollView(parent) {
    ViewGeometry::setFrame(this, frame);
    ViewGeometry::setBackgroundColor(this, Qt::black);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setMinimumZoomScale(1.0);
    setMaximumZoomScale(MaximumZoom);

    // The image view is the scroll view's zoom view. Its frame starts as the whole viewer until
    // setPropImage replaces it.
    m_pImageView = new ImageView(contentView());
    m_pImageView->setContentMode(ImageView::ContentMode::AspectFit);
    ViewGeometry::setFrame(m_pImageView, QRectF(0, 0, frame.width(), frame.height()));
    setZoomView(m_pImageView);
    connect(this, &ScrollView::didZoom, this, [this] { scrollViewDidZoom(); });

    m_singleTapTimer = Timer::create(this);
    m_singleTapTimer->setSingleShot(true);
    // A single tap closes only when no second tap follows.
    connect(m_singleTapTimer, &Timer::timeout, this, [this] { CancelReviewImage(); });
    m_longPressTimer = Timer::create(this);
    m_longPressTimer->setSingleShot(true);
    connect(m_longPressTimer, &Timer::timeout, this, [this] {
        // Marks the gesture so that the release that follows starts no single-tap close.
        m_longPressFired = true;
        SaveImageToAlbum();
    });
    // A press that has moved as far as the drag distance is the viewer's drag, no long press; the
    // distance is the press router's (TouchRouter::dragDistance()), so a hand's wobble does
    // neither.
    connect(this, &ScrollView::willBeginDragging, m_longPressTimer, &Timer::stop);

    m_pActivityIndicatorV =
        new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, this);
    const QSize spinner = m_pActivityIndicatorV->sizeHint();
    // Centred on the initial frame; resizeEvent recentres it whenever the size changes.
    m_pActivityIndicatorV->move(int(frame.width() / 2 - spinner.width() / 2.0),
                                int(frame.height() / 2 - spinner.height() / 2.0));
}

ZVCheckBigImageView::~ZVCheckBigImageView() {
    SPWLogConsole("页面释放了");
}

void ZVCheckBigImageView::setImageLoader(ImageLoader* loader) {
    m_pImageView->setImageLoader(loader);
}

void ZVCheckBigImageView::StartReviewImages(const Image& thumbnail, const QUrl& url) {
    setPropImage(thumbnail);
    m_pActivityIndicatorV->startAnimating();
    m_pActivityIndicatorV->raise();
    // Guards the load callback, which can arrive after the viewer has deleted itself on close.
    QPointer<ZVCheckBigImageView> self(this);
    // The image view would show the loaded picture by itself; the viewer shows it so that it is
    // fitted, and keeps whatever is shown on a failure. The one view that holds a picture at its
    // full size, for as long as it is open: it zooms into it.
    const Image shown = m_pImageView->image();
    m_pImageView->setImageUrl(url, ImageForm::fullSize(), shown,
                              [self](const Image& image, const OptionalError& error, const QUrl&) {
                                  if (!self)
                                      return;
                                  if (!error && !image.isNull())
                                      self->setPropImage(image);
                                  self->m_pActivityIndicatorV->stopAnimating();
                              });
}

void ZVCheckBigImageView::setPropImage(const Image& image) {
    m_propImage = image;
    m_pImageView->setImage(image);

    // A null picture falls back to the image view's current size. A zero width or height leaves
    // the frame as it was.
    QSizeF picture = image.isNull() ? QSizeF(m_pImageView->size()) : image.size();
    const qreal w = picture.width();
    const qreal h = picture.height();
    if (w <= 0 || h <= 0)
        return;
    const qreal screenW = ScreenMetrics::width();
    const qreal screenH = ScreenMetrics::height();
    const qreal viewW = ViewGeometry::width(this);
    const qreal viewH = ViewGeometry::height(this);
    const qreal ratio = h / w;
    // A picture taller than twice its width keeps its natural size, narrowed only to the screen
    // width, and scrolls vertically.
    const bool tall = ratio > 2;

    QSizeF shown;
    // Pictures smaller than the screen in both sides keep their size. Others are fitted to the
    // screen width, then to its height if still too tall. On a 375×667 screen, 1000×800 becomes
    // 375×300, and 800×1500 becomes 375×703 and then about 356×667.
    if (tall || (w < screenW && h < screenH)) {
        shown = QSizeF(w, h);
        if (tall && w > screenW)
            shown = QSizeF(screenW, h * screenW / w);
    } else {
        shown = QSizeF(screenW, h * screenW / w);
        if (shown.height() > screenH)
            shown = QSizeF(w * screenH / h, screenH);
    }

    // A new picture starts unzoomed, with the usual zoom range.
    setZoomScale(1.0);
    setMaximumZoomScale(MaximumZoom);
    if (tall) {
        // Centred vertically when it fits the view, otherwise placed at the top.
        const qreal y = shown.height() <= viewH ? (viewH - shown.height()) * 0.5 : 0;
        ViewGeometry::setFrame(
            m_pImageView, QRectF((viewW - shown.width()) * 0.5, y, shown.width(), shown.height()));
        setZoomView(m_pImageView);
        if (y == 0) {
            // Going to the maximum zoom and back to 1, then zeroing the vertical offset, opens a
            // picture taller than the view at its top edge.
            setZoomScale(MaximumZoom);
            setZoomScale(1.0);
            setContentOffset(QPointF(contentOffset().x(), 0));
        }
    } else {
        // A panorama wider than twice its height and wider than the view may zoom until it fills
        // the view's height. A shown height of 150 in a 667-high view gives a maximum of about
        // 4.45.
        if (w / h > 2 && w > viewW)
            setMaximumZoomScale(viewH / shown.height());
        ViewGeometry::setFrame(m_pImageView,
                               QRectF((viewW - shown.width()) * 0.5, (viewH - shown.height()) * 0.5,
                                      shown.width(), shown.height()));
        setZoomView(m_pImageView);
    }
}

void ZVCheckBigImageView::scrollViewDidZoom() {
    const QMarginsF inset = adjustedContentInset();
    const qreal availableW = ViewGeometry::width(this) - inset.left() - inset.right();
    const qreal availableH = ViewGeometry::height(this) - inset.top() - inset.bottom();
    const QRectF frame = ViewGeometry::frame(m_pImageView);
    // While the zoomed picture is smaller than the area inside the insets, it is centred there.
    // Once it is larger on an axis, that axis is pinned to 0: a 750-wide frame in a 375-wide area
    // gets x 0.
    ViewGeometry::setFrame(m_pImageView, QRectF(std::max((availableW - frame.width()) * 0.5, 0.0),
                                                std::max((availableH - frame.height()) * 0.5, 0.0),
                                                frame.width(), frame.height()));
}

void ZVCheckBigImageView::zoomInOrOut(const QPointF& point) {
    if (zoomScale() == minimumZoomScale()) {
        // The tap point in the picture's own (unzoomed) coordinates.
        const QPointF inPicture =
            (point + contentOffset() - ViewGeometry::frame(m_pImageView).topLeft()) / zoomScale();
        // At minimum zoom the tap becomes a 48×48 square around it in picture coordinates. A tap
        // at (100, 300), with no offset and the picture's top at 100, gives (76, 176, 48, 48).
        // Otherwise the zoom animates back to 1.
        zoomToRect(QRectF(inPicture.x() - 24, inPicture.y() - 24, 48, 48), true);
    } else {
        setZoomScale(1.0, true);
    }
}

void ZVCheckBigImageView::SaveImageToAlbum() {
    // Held until a button is tapped, so a long press that goes on opens no second sheet; with no
    // picture shown there is nothing to save and no sheet.
    if (m_pActionSheet || m_pImageView->image().isNull() || m_closing)
        return;
    m_pActionSheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                     {QStringLiteral("保存图片到相册")});
    m_pActionSheet->setCallback([this](int index) { actionSheetClicked(index); });
    m_pActionSheet->show(window());
}

void ZVCheckBigImageView::actionSheetClicked(int buttonIndex) {
    // Released after any button, so the picture can be saved again later.
    m_pActionSheet = nullptr;
    // Only index 0 saves, and the write reports back through imageDidFinishSaving.
    if (buttonIndex == 0) {
        PhotoAlbum::writeImage(m_pImageView->image(), this,
                               [this](const OptionalError& error) { imageDidFinishSaving(error); });
    }
}

void ZVCheckBigImageView::imageDidFinishSaving(const OptionalError& error) {
    // A failed write gets an alert that points to the photo permission in the system settings; a
    // successful one gets a short confirmation.
    auto* alert =
        error ? new AlertView(
                    QStringLiteral("保存图片被阻止了"),
                    QStringLiteral("请到系统->“设置”->“隐私”->“照片”中开启“小苗圃”访问权限"),
                    QStringLiteral("好的"))
              : new AlertView(QString(), QStringLiteral("已保存至照片库"), QStringLiteral("好的"));
    alert->show(window());
}

void ZVCheckBigImageView::CancelReviewImage() {
    // Repeated calls, whether from a timer or a gesture, start only one fade.
    if (m_closing)
        return;
    m_closing = true;
    // Stops pending timers so that neither a tap close nor the save sheet fires during the fade.
    m_singleTapTimer->stop();
    m_longPressTimer->stop();
    QPointer<ZVCheckBigImageView> self(this);
    Animation::animate(
        0.3,
        [self] {
            ViewGeometry::setAlpha(self, 0);
            const QRectF frame = ViewGeometry::frame(self->m_pImageView);
            // Grows the image view by 1.2 around its centre while it fades: 375×300 becomes
            // 450×360 on the same centre.
            const QSizeF grown = frame.size() * 1.2;
            ViewGeometry::setFrame(
                self->m_pImageView,
                QRectF(frame.center() - QPointF(grown.width(), grown.height()) / 2, grown));
        },
        [self](bool) {
            if (self)
                self->deleteLater();
        },
        this);
}

void ZVCheckBigImageView::handleTap(const QPointF&) {
    // The release that ends a long press or a double tap is no single tap.
    if (m_longPressFired || m_afterDoubleTap || m_closing) {
        // The double-tap flag lasts for one release only.
        m_afterDoubleTap = false;
        return;
    }
    // Waits the platform's double-click interval; a double click within it stops the timer.
    m_singleTapTimer->start(QApplication::doubleClickInterval());
}

void ZVCheckBigImageView::mousePressEvent(QMouseEvent* event) {
    ScrollView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_longPressFired = false;
    m_afterDoubleTap = false;
    m_longPressTimer->start(LongPressMs);
}

void ZVCheckBigImageView::mouseReleaseEvent(QMouseEvent* event) {
    // Any release before LongPressMs (500 ms) cancels the long press.
    m_longPressTimer->stop();
    ScrollView::mouseReleaseEvent(event);
}

void ZVCheckBigImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_singleTapTimer->stop();
    m_longPressTimer->stop();
    // Set for any button, so that the next release is not taken as a single tap.
    m_afterDoubleTap = true;
    if (event->button() == Qt::LeftButton && !m_closing)
        zoomInOrOut(event->position());
}

void ZVCheckBigImageView::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    const QSize spinner = m_pActivityIndicatorV->size();
    m_pActivityIndicatorV->move((width() - spinner.width()) / 2, (height() - spinner.height()) / 2);
}
