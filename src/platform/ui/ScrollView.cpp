#include "platform/ui/ScrollView.h"

#include "platform/ui/PickerView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPointer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {
// A flick faster than this (points per second) turns a paged view to the neighbouring page even
// when the finger did not cross the middle of the page.
constexpr qreal PageFlickVelocity = 200.0;
// Movement of the mouse before a press becomes a drag rather than a tap.
constexpr qreal DragStartDistance = 4.0;
constexpr int SettleDurationMs = 250;

qreal clampAxis(qreal value, qreal low, qreal high) {
    return std::clamp(value, low, std::max(low, high));
}

bool isMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonRelease;
}
} // namespace

// One press at a time, as one finger. Qt gives a press to the deepest widget under it that takes
// it (the owner) and every later move and release to the widget it first landed on; the router
// watches that stream before any widget sees it. While the press has not moved past the drag
// distance nothing changes: it stays the owner's tap. Once it has, it becomes the drag of the view
// that takes it (takerFor()), the owner is cancelled by a release far outside itself (it fires
// nothing and ends pressed by nothing), and from then on every move drags that view and the
// release ends its drag, wherever each lands and whatever happened meanwhile to the widget the
// press first landed on (a cell that scrolled away and was hidden no longer gets the stream, so
// Qt would deliver it to nobody). The view grabs the mouse for the same reason, so that the
// window keeps getting the stream outside itself.
class ScrollView::TouchRouter : public QObject {
public:
    static void install() {
        static QPointer<TouchRouter> router;
        if (!router && qApp) {
            router = new TouchRouter(qApp);
            qApp->installEventFilter(router);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isMouseEvent(event->type()))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched->isWidgetType())
            return widgetEvent(static_cast<QWidget*>(watched), mouse);
        // The window hears of the release even when no widget will: the drag ends there.
        if (watched->isWindowType() && event->type() == QEvent::MouseButtonRelease &&
            mouse->button() == Qt::LeftButton)
            letGo();
        return false;
    }

private:
    using QObject::QObject;

    bool widgetEvent(QWidget* widget, QMouseEvent* mouse) {
        if (m_cancelling) {
            // The cancelling release stays with the owner and what it lies on.
            if (widget != m_cancelling && widget->isAncestorOf(m_cancelling))
                return swallow(mouse);
            return false;
        }
        switch (mouse->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton)
                pressed(widget, mouse);
            return false;
        case QEvent::MouseMove:
            return (mouse->buttons() & Qt::LeftButton) && moved(mouse);
        case QEvent::MouseButtonRelease:
            if (mouse->button() != Qt::LeftButton)
                return false;
            m_watching = false;
            if (!m_taken)
                return false;
            letGo();
            return swallow(mouse);
        default:
            return false;
        }
    }

    void pressed(QWidget* widget, QMouseEvent* mouse) {
        // An owner that lets the press by passes it on to its parent: the same press, further up.
        if (m_watching && m_owner && widget != m_owner && widget->isAncestorOf(m_owner) &&
            mouse->timestamp() == m_pressTime &&
            mouse->globalPosition().toPoint() == m_pressAt.toPoint()) {
            m_owner = widget;
            return;
        }
        // A press whose release never came ends here.
        letGo();
        m_taken = false;
        m_target = widget;
        m_owner = widget;
        m_pressAt = mouse->globalPosition();
        m_pressTime = mouse->timestamp();
        m_watching = true;
    }

    bool moved(QMouseEvent* mouse) {
        if (m_taken) {
            // Whoever took the mouse from the dragging view has the rest of the press.
            if (m_dragView && QWidget::mouseGrabber() != m_dragView) {
                letGo();
                m_taken = false;
                return false;
            }
            if (m_dragView)
                m_dragView->followMouse(mouse->globalPosition());
            return swallow(mouse);
        }
        const QPointF moved = mouse->globalPosition() - m_pressAt;
        if (!m_watching || moved.manhattanLength() < DragStartDistance)
            return false;
        m_watching = false;
        QPointer<ScrollView> taker = takerFor(moved);
        if (!taker)
            return false;
        if (m_owner != taker)
            cancel();
        if (!taker)
            return false;
        m_taken = true;
        m_dragView = taker;
        taker->beginMouseDrag(m_pressAt);
        taker->followMouse(mouse->globalPosition());
        return swallow(mouse);
    }

    // The innermost view around the owner whose content holds the press and that scrolls the
    // way it moved; else a view that took the press itself keeps it, as before, and a control's
    // press goes to the innermost view that scrolls at all. A widget that follows drags itself
    // (a text view, a picker) keeps its press.
    ScrollView* takerFor(const QPointF& moved) const {
        QWidget* owner = m_owner;
        QWidget* target = m_target ? m_target.data() : owner;
        if (!owner)
            return nullptr;
        auto* ownerView = qobject_cast<ScrollView*>(owner);
        const Qt::Orientation axis =
            std::abs(moved.x()) > std::abs(moved.y()) ? Qt::Horizontal : Qt::Vertical;
        ScrollView* anyway = nullptr;
        bool inControl = !ownerView;
        for (QWidget* widget = owner; widget; widget = widget->parentWidget()) {
            auto* view = qobject_cast<ScrollView*>(widget);
            if (inControl && !view &&
                (qobject_cast<QAbstractScrollArea*>(widget) || qobject_cast<PickerView*>(widget)))
                return nullptr;
            if (!view)
                continue;
            inControl = false;
            // A view's own overlays (a sheet, a toast on it) are no content of it.
            QWidget* content = view->contentView();
            if (view != ownerView && content != target && !content->isAncestorOf(target))
                continue;
            if (view->scrollsAlong(axis))
                return view;
            if (!anyway && view->scrolls())
                anyway = view;
        }
        return ownerView ? ownerView : anyway;
    }

    // A release far outside the owner, as the press's end that makes no tap: a button lets go
    // of its press without firing, a field does not begin editing, a tap recogniser sees no tap.
    // It goes where the press first landed and climbs as far as the owner, as the press did.
    void cancel() {
        QWidget* target = m_target ? m_target.data() : m_owner.data();
        const QPointF far(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent release(QEvent::MouseButtonRelease, far, far, far, Qt::LeftButton, Qt::NoButton,
                            QGuiApplication::keyboardModifiers());
        m_cancelling = m_owner;
        QCoreApplication::sendEvent(target, &release);
        m_cancelling = nullptr;
    }

    void letGo() {
        if (ScrollView* view = m_dragView)
            view->endMouseDrag();
        m_dragView = nullptr;
    }

    static bool swallow(QMouseEvent* mouse) {
        mouse->accept();
        return true;
    }

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_cancelling;
    QPointer<ScrollView> m_dragView;
    QPointF m_pressAt;
    quint64 m_pressTime = 0;
    // The press may still become a drag; it has (the rest of it is the dragging view's).
    bool m_watching = false;
    bool m_taken = false;
};

ScrollView::ScrollView(QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this)) {
    TouchRouter::install();
    m_contentView->move(0, 0);
    updateContentGeometry();
}

ScrollView::~ScrollView() {
    stopAnimation();
}

QMarginsF ScrollView::adjustedContentInset() const {
    return m_inset + QMarginsF(0, m_refreshInset, 0, m_keyboardInset);
}

QPointF ScrollView::minimumContentOffset() const {
    const QMarginsF inset = adjustedContentInset();
    return QPointF(-inset.left(), -inset.top());
}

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
    stopAnimation();
    moveTo(offset, animated, false);
}

void ScrollView::setContentSize(const QSizeF& size) {
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    updateContentGeometry();
    layoutContent();
}

void ScrollView::setContentInset(const QMarginsF& inset) {
    m_inset = inset;
}

void ScrollView::setRefreshInset(qreal top) {
    m_refreshInset = std::max<qreal>(0, top);
}

void ScrollView::setKeyboardInset(qreal bottom) {
    m_keyboardInset = std::max<qreal>(0, bottom);
}

void ScrollView::updateContentGeometry() {
    const int w = std::max(width(), int(std::ceil(m_contentSize.width())));
    const int h = std::max(height(), int(std::ceil(m_contentSize.height())));
    m_contentView->resize(w, h);
}

void ScrollView::applyOffset(const QPointF& offset) {
    m_offset = offset;
    m_contentView->move(-int(std::round(offset.x())), -int(std::round(offset.y())));
    layoutContent();
    Q_EMIT didScroll();
}

void ScrollView::stopAnimation() {
    if (!m_animation)
        return;
    QVariantAnimation* animation = m_animation;
    m_animation = nullptr;
    animation->disconnect(this);
    animation->stop();
    animation->deleteLater();
    m_decelerating = false;
}

void ScrollView::moveTo(const QPointF& target, bool animated, bool decelerating) {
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
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(target);
    m_animation->setDuration(SettleDurationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyOffset(value.toPointF()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this, decelerating] {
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
    if (!m_dragging) {
        stopAnimation();
        m_dragging = true;
        m_dragStartOffset = m_offset;
        Q_EMIT willBeginDragging();
    }
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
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
    QPointF target = m_offset;
    if (m_pagingEnabled) {
        auto settleAxis = [](qreal offset, qreal start, qreal page, qreal content, qreal velocity) {
            if (page <= 0)
                return offset;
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
    const bool willDecelerate = settleTarget(fingerVelocity) != m_offset;
    Q_EMIT didEndDragging(willDecelerate);
    // Listeners may have changed the insets (a refresh control holds its space open), so the
    // target is taken again.
    const QPointF target = settleTarget(fingerVelocity);
    if (target != m_offset)
        moveTo(target, true, true);
    else if (willDecelerate)
        Q_EMIT didEndDecelerating();
}

void ScrollView::setZoomView(QWidget* view) {
    m_zoomView = view;
    m_zoom = 1.0;
    if (view) {
        m_zoomBaseSize = view->size();
        setContentSize(m_zoomBaseSize);
    }
}

void ScrollView::setZoomScale(qreal scale, bool animated) {
    Q_UNUSED(animated);
    scale = std::clamp(scale, m_minZoom, std::max(m_minZoom, m_maxZoom));
    if (!m_zoomView || scale == m_zoom)
        return;
    m_zoom = scale;
    const QSizeF scaled = m_zoomBaseSize * scale;
    m_zoomView->resize(scaled.toSize());
    setContentSize(scaled);
    applyOffset(clampedOffset(m_offset));
    Q_EMIT didZoom();
}

void ScrollView::zoomToRect(const QRectF& rect, bool animated) {
    if (!m_zoomView || rect.isEmpty())
        return;
    setZoomScale(std::min(width() / rect.width(), height() / rect.height()), animated);
    const QPointF centre = rect.center() * m_zoom;
    setContentOffset(clampedOffset(centre - QPointF(width() / 2.0, height() / 2.0)), animated);
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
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
    return high.y() > low.y() || m_alwaysBounceVertical;
}

bool ScrollView::scrolls() const {
    return scrollsAlong(Qt::Horizontal) || scrollsAlong(Qt::Vertical);
}

void ScrollView::beginMouseDrag(const QPointF& pressAt) {
    m_mousePressed = false;
    m_mouseDragging = true;
    m_mouseLast = pressAt;
    grabMouse();
}

void ScrollView::followMouse(const QPointF& at) {
    if (!m_mouseDragging)
        return;
    drag(at - m_mouseLast);
    m_mouseLast = at;
}

void ScrollView::endMouseDrag() {
    m_mousePressed = false;
    if (!m_mouseDragging)
        return;
    m_mouseDragging = false;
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
    setContentOffset(clampedOffset(m_offset - QPointF(steps)));
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
