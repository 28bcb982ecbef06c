/*
 * Keeps the content offset itself and moves the content widget to the rounded negative of it,
 * calling layoutContent() and emitting didScroll for each applied offset. Offsets come from drag()
 * and the wheel, from setContentOffset() and zooming, and from the settle after endDrag(), which
 * settleTarget() computes and moveTo() carries out. moveTo() either applies at once or runs one
 * QVariantAnimation, which stopAnimation() cancels. The range comes from the content size and the
 * sum of the three insets; drags may leave it, but settles and wheel steps are clamped back into
 * it. Mouse drags end through endMouseDrag(), which hiding the view and deactivating its window
 * also reach.
 */
#include "platform/ui/ScrollView.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// A flick faster than this (points per second) turns a paged view to the neighbouring page even
// when the finger did not cross the middle of the page.
constexpr qreal PageFlickVelocity = 200.0;
// Duration of every animated move, settles and animated setContentOffset() alike.
constexpr int SettleDurationMs = 250;

// std::clamp needs low <= high, so a range whose high lies below low collapses to low. For
// example, low 0 and high -100 clamps 50 to 0.
qreal clampAxis(qreal value, qreal low, qreal high) {
    return std::clamp(value, low, std::max(low, high));
}
} // namespace

ScrollView::ScrollView(QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this)) {
    // The content view is never smaller than the view itself, so it covers the view even with no
    // content.
    m_contentView->move(0, 0);
    updateContentGeometry();
}

ScrollView::~ScrollView() {
    // Drops any running animation before the view goes, so none of its connections to this view
    // run.
    stopAnimation();
}

// Refresh space adds to the top and keyboard space to the bottom. For example, inset top 64 plus
// refresh 60 gives top 124, so the minimum y offset is -124.
QMarginsF ScrollView::adjustedContentInset() const {
    return m_inset + QMarginsF(0, m_refreshInset, 0, m_keyboardInset);
}

QPointF ScrollView::minimumContentOffset() const {
    const QMarginsF inset = adjustedContentInset();
    return QPointF(-inset.left(), -inset.top());
}

// The far edge of the content plus the right or bottom inset, less the view size, never below the
// minimum. For example, content height 1000, bottom inset 34 and view height 667 give 367.
QPointF ScrollView::maximumContentOffset() const {
    const QPointF low = minimumContentOffset();
    const QMarginsF inset = adjustedContentInset();
    return QPointF(std::max(low.x(), m_contentSize.width() + inset.right() - width()),
                   std::max(low.y(), m_contentSize.height() + inset.bottom() - height()));
}

QPointF ScrollView::clampedOffset(const QPointF& offset) const {
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    return QPointF(clampAxis(offset.x(), low.x(), high.x()),
                   clampAxis(offset.y(), low.y(), high.y()));
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
    // Any running settle or animation is cancelled, so this call overrides it. As a
    // non-decelerating move, its end signal is didEndScrollingAnimation.
    stopAnimation();
    moveTo(offset, animated, false);
}

void ScrollView::setContentSize(const QSizeF& size) {
    // An unchanged size skips relayout entirely.
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    updateContentGeometry();
    layoutContent();
}

void ScrollView::setContentInset(const QMarginsF& inset) {
    // Setting an inset does not move the offset; it takes effect at the next clamp or settle.
    m_inset = inset;
}

void ScrollView::setRefreshInset(qreal top) {
    // Negative values become 0.
    m_refreshInset = std::max<qreal>(0, top);
}

void ScrollView::setKeyboardInset(qreal bottom) {
    m_keyboardInset = std::max<qreal>(0, bottom);
}

void ScrollView::updateContentGeometry() {
    // Rounded up so a fractional content size is not cut off; for example, 375.4 becomes 376.
    const int w = std::max(width(), int(std::ceil(m_contentSize.width())));
    const int h = std::max(height(), int(std::ceil(m_contentSize.height())));
    m_contentView->resize(w, h);
}

void ScrollView::applyOffset(const QPointF& offset) {
    // The offset is kept unrounded while the widget moves by whole pixels; for example, an offset
    // of 10.6 puts the content at x -11.
    m_offset = offset;
    m_contentView->move(-int(std::round(offset.x())), -int(std::round(offset.y())));
    layoutContent();
    Q_EMIT didScroll();
}

void ScrollView::stopAnimation() {
    if (!m_animation)
        return;
    QVariantAnimation* animation = m_animation;
    // m_animation is cleared first, so isAnimatingScroll() is already false. The animation is
    // disconnected before it is stopped, so a cancelled move emits no end signal.
    m_animation = nullptr;
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
    m_decelerating = false;
}

void ScrollView::moveTo(const QPointF& target, bool animated, bool decelerating) {
    // Jumps at once when the move is not animated, when animations are off or when the offset is
    // already there. An animated or decelerating request still gets its end signal; a plain jump
    // emits only didScroll, and only if it moved.
    if (!animated || !m_animationsEnabled || target == m_offset) {
        if (target != m_offset)
            applyOffset(target);
        if (decelerating)
            Q_EMIT didEndDecelerating();
        else if (animated)
            Q_EMIT didEndScrollingAnimation();
        return;
    }
    m_decelerating = decelerating;
    // m_animation is overwritten, so callers stop any earlier animation first, as
    // setContentOffset() does.
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->setDuration(SettleDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyOffset(value.toPointF()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this, decelerating] {
        // State is cleared before the end signal, so listeners already see isAnimatingScroll() and
        // isDecelerating() false.
        m_animation->deleteLater();
        m_animation = nullptr;
        m_decelerating = false;
        if (decelerating)
            Q_EMIT didEndDecelerating();
        else
            Q_EMIT didEndScrollingAnimation();
    });
    m_animation->start();
}

void ScrollView::drag(const QPointF& fingerDelta) {
    if (!m_scrollEnabled)
        return;
    // The first delta of a drag cancels any settle and records the start offset that a paging
    // flick counts from.
    if (!m_dragging) {
        stopAnimation();
        m_dragging = true;
        m_dragStartOffset = m_offset;
        Q_EMIT willBeginDragging();
    }
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    // The content follows the finger, so a finger moving down (+y) lowers the offset. Nothing is
    // clamped here, so a drag may overscroll.
    QPointF next = m_offset - fingerDelta;
    // An axis without room to scroll stays put, except vertically on views that always bounce
    // (lists), so that a short list can still be pulled to refresh.
    if (high.x() <= low.x())
        next.setX(m_offset.x());
    if (high.y() <= low.y() && !m_alwaysBounceVertical)
        next.setY(m_offset.y());
    applyOffset(next);
}

QPointF ScrollView::settleTarget(const QPointF& fingerVelocity) const {
    // Without paging the target is just the current offset clamped, so an overscrolled view
    // returns to its nearest edge.
    QPointF target = m_offset;
    if (m_pagingEnabled) {
        auto settleAxis = [](qreal offset, qreal start, qreal page, qreal content, qreal velocity) {
            // A view with no extent on this axis keeps its offset.
            if (page <= 0)
                return offset;
            // Example: page 375 and content 1125 give lastPage 2. An offset of 500 rounds to page
            // 1 (375). A flick of -300 from a start offset of 375 goes to page 2 (750).
            const int lastPage = std::max(0, int(std::ceil(content / page)) - 1);
            int index = int(std::lround(offset / page));
            if (std::abs(velocity) >= PageFlickVelocity) {
                const int startPage = int(std::lround(start / page));
                // The finger moving towards negative coordinates reveals the next page.
                index = velocity < 0 ? startPage + 1 : startPage - 1;
            }
            return std::clamp(index, 0, lastPage) * page;
        };
        target.setX(settleAxis(m_offset.x(), m_dragStartOffset.x(), width(), m_contentSize.width(),
                               fingerVelocity.x()));
        target.setY(settleAxis(m_offset.y(), m_dragStartOffset.y(), height(),
                               m_contentSize.height(), fingerVelocity.y()));
    }
    return clampedOffset(target);
}

void ScrollView::endDrag(const QPointF& fingerVelocity) {
    if (!m_dragging)
        return;
    m_dragging = false;
    // Computed before the signal so listeners learn whether a settle follows.
    const bool willDecelerate = settleTarget(fingerVelocity) != m_offset;
    Q_EMIT didEndDragging(willDecelerate);
    // Listeners may have changed the insets (a refresh control holds its space open), so the
    // target is taken again.
    const QPointF target = settleTarget(fingerVelocity);
    // Still emits didEndDecelerating after didEndDragging(true) when listeners' changes left
    // nothing to move.
    if (target != m_offset)
        moveTo(target, true, true);
    else if (willDecelerate)
        Q_EMIT didEndDecelerating();
}

void ScrollView::setZoomView(QWidget* view) {
    // Setting a view resets the scale to 1 and takes the view's current size as the size at scale
    // 1. A null view keeps the content size as it was.
    m_zoomView = view;
    m_zoom = 1.0;
    if (view) {
        m_zoomBaseSize = view->size();
        setContentSize(m_zoomBaseSize);
    }
}

void ScrollView::setZoomScale(qreal scale, bool animated) {
    Q_UNUSED(animated);
    // When the maximum is below the minimum the range collapses to the minimum. With both at their
    // default of 1, no zoom happens.
    scale = std::clamp(scale, m_minZoom, std::max(m_minZoom, m_maxZoom));
    if (!m_zoomView || scale == m_zoom)
        return;
    m_zoom = scale;
    const QSizeF scaled = m_zoomBaseSize * scale;
    m_zoomView->resize(scaled.toSize());
    setContentSize(scaled);
    // The offset is clamped into the new range and applied, even when it did not change, so
    // layoutContent() and didScroll follow the zoom.
    applyOffset(clampedOffset(m_offset));
    Q_EMIT didZoom();
}

void ScrollView::zoomToRect(const QRectF& rect, bool animated) {
    if (!m_zoomView || rect.isEmpty())
        return;
    // Example: a 375 × 667 view and a 100 × 100 rect ask for min(3.75, 6.67) = 3.75, which is then
    // clamped to the allowed scales.
    setZoomScale(std::min(width() / rect.width(), height() / rect.height()), animated);
    // Uses the scale actually set after clamping, so the centre matches the content as it is now
    // laid out.
    const QPointF centre = rect.center() * m_zoom;
    setContentOffset(clampedOffset(centre - QPointF(width() / 2.0, height() / 2.0)), animated);
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the content view covering the resized view.
    updateContentGeometry();
    layoutContent();
}

bool ScrollView::scrollsAlong(Qt::Orientation axis) const {
    if (!m_scrollEnabled)
        return false;
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    if (axis == Qt::Horizontal)
        return high.x() > low.x();
    // Vertical scrolling counts as possible on an always-bouncing view even with no room;
    // horizontal never does.
    return high.y() > low.y() || m_alwaysBounceVertical;
}

bool ScrollView::scrolls() const {
    return scrollsAlong(Qt::Horizontal) || scrollsAlong(Qt::Vertical);
}

void ScrollView::beginMouseDrag(const QPointF& pressAt) {
    // Cleared so the release of this press is not taken as a tap; grabbing the mouse keeps the
    // moves coming here.
    m_mousePressed = false;
    m_mouseDragging = true;
    m_mouseLast = pressAt;
    grabMouse();
}

void ScrollView::followMouse(const QPointF& at) {
    if (!m_mouseDragging)
        return;
    // The delta is in global coordinates, and drag() ignores it while scrolling is disabled.
    drag(at - m_mouseLast);
    m_mouseLast = at;
}

void ScrollView::endMouseDrag() {
    m_mousePressed = false;
    if (!m_mouseDragging)
        return;
    m_mouseDragging = false;
    // Releases only if this view still holds the mouse, since another widget may have taken it.
    // endDrag() then settles with zero velocity, to the nearest page when paging.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    endDrag();
}

void ScrollView::hideEvent(QHideEvent* event) {
    endMouseDrag();
    QWidget::hideEvent(event);
}

bool ScrollView::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        endMouseDrag();
    return QWidget::event(event);
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press stops any settle, so the content halts under the pointer.
    stopAnimation();
    m_mousePressed = true;
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_mousePressed)
        return QWidget::mouseMoveEvent(event);
}

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_mousePressed)
        return QWidget::mouseReleaseEvent(event);
    m_mousePressed = false;
    // Let go outside the view (a press taken from it ends far away) is no tap.
    if (rect().contains(event->position().toPoint()))
        handleTap(event->position() + m_offset);
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!m_scrollEnabled)
        return QWidget::wheelEvent(event);
    const QPoint steps =
        event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    // Wheel steps stay inside the range and jump without animation.
    setContentOffset(clampedOffset(m_offset - QPointF(steps)));
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
