#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

class QVariantAnimation;

// A scrolling surface with the phone's model: the view keeps its own content offset, which may go
// past the edges (negative while the content is pulled down), and moves a content widget to
// -offset so that subviews placed in content coordinates move with the content. Qt's scroll bars
// cannot represent an overscrolled offset, hence the model of our own.
//
// Dragging is driven either by the mouse or, in tests, by drag()/endDrag(). A press anywhere on
// the content goes first to what lies under it (a button, a field, a list inside the list), as a
// press that moves less than the drag distance (`TouchRouter::dragDistance()`) is that control's
// tap; once it has moved that far it becomes the drag of the innermost view whose content holds
// it and that scrolls that way (a view that cannot scroll that way leaves it to the view around
// it; a control's press falls to the innermost view that scrolls at all), and the control is
// cancelled: it fires nothing and shows no press. A text view, a picker and a one-line field
// being edited keep their own drags (the field selects); a field not being edited hands its drag
// on and does not begin editing. The dragging view then holds the mouse until the press ends,
// however it ends: let go anywhere, its window deactivated, the view hidden, the mouse grabbed by
// another widget. The application's `TouchRouter` does this routing for every view. When a drag
// ends the view settles: back inside its scrollable range, or onto the nearest page boundary
// when paging is on. With animations off every settle and every animated setContentOffset is an
// immediate jump that still reports didScroll and the matching end signal.
class ScrollView : public QWidget {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);
    ~ScrollView() override;

    // The widget that carries the scrolled content; place subviews on it in content coordinates.
    QWidget* contentView() const { return m_contentView; }

    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset, bool animated = false);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    // The view's inset is made of parts with one owner each, so that no owner's change undoes
    // another's: the screen's own (room for floating buttons, a bar drawn over the list), the
    // space a refreshing control holds open above the content, and the part of the view the
    // keyboard covers. Each is set only through its own call; the view settles within their sum.
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF& inset);
    qreal refreshInset() const { return m_refreshInset; }
    void setRefreshInset(qreal top);
    qreal keyboardInset() const { return m_keyboardInset; }
    void setKeyboardInset(qreal bottom);
    // The sum of the parts, which the scrollable range and the resting place follow.
    QMarginsF adjustedContentInset() const;

    // The range the offset settles into; the minimum is (-left, -top) of the adjusted inset.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    // With animations off, animated changes jump at once (tests turn them off).
    bool animationsEnabled() const { return m_animationsEnabled; }
    void setAnimationsEnabled(bool enabled) { m_animationsEnabled = enabled; }
    // Lists bounce vertically even when their content is shorter than the view.
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    // An animated move (a settle or an animated setContentOffset) is under way.
    bool isAnimatingScroll() const { return m_animation != nullptr; }

    // Drag driver: the finger moves by fingerDelta (the content follows it, so a positive y pulls
    // the content down and makes the offset negative at the top). endDrag() lets go; a velocity
    // in points per second, in finger direction, flicks a paged view to the neighbouring page.
    void drag(const QPointF& fingerDelta);
    void endDrag(const QPointF& fingerVelocity = QPointF());

    // Zooming acts on the zoom view, which must be a child of contentView(); its size at scale 1
    // is taken when it is set.
    void setZoomView(QWidget* view);
    QWidget* zoomView() const { return m_zoomView; }
    qreal minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(qreal scale) { m_minZoom = scale; }
    qreal maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(qreal scale) { m_maxZoom = scale; }
    qreal zoomScale() const { return m_zoom; }
    void setZoomScale(qreal scale, bool animated = false);
    // Zooms so that rect (in the zoom view's unscaled coordinates) fills the view, within the
    // allowed scales, and centres it.
    void zoomToRect(const QRectF& rect, bool animated = false);

Q_SIGNALS:
    void didScroll();
    void willBeginDragging();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();
    void didEndScrollingAnimation();
    void didZoom();

protected:
    // Called after every offset or size change, before didScroll; lists build and place their
    // visible cells here.
    virtual void layoutContent() {}
    // A press and release without movement, at a point in content coordinates.
    virtual void handleTap(const QPointF& /*contentPoint*/) {}

    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    // A press that ends where it began, inside the view, is a tap; the drags are the router's.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Follows every press in the application and hands a moving one to the view that scrolls
    // with it, through the mouse's drag below.
    friend class TouchRouter;

    void applyOffset(const QPointF& offset);
    void updateContentGeometry();
    QPointF clampedOffset(const QPointF& offset) const;
    QPointF settleTarget(const QPointF& fingerVelocity) const;
    void moveTo(const QPointF& target, bool animated, bool decelerating);
    void stopAnimation();
    // Whether the content can move along `axis` under a finger, and whether it can move at all.
    bool scrollsAlong(Qt::Orientation axis) const;
    bool scrolls() const;
    // The mouse's drag of this view, in global coordinates, from where the press went down.
    void beginMouseDrag(const QPointF& pressAt);
    void followMouse(const QPointF& at);
    void endMouseDrag();

    QWidget* m_contentView = nullptr;
    QPointer<QWidget> m_zoomView;
    QSizeF m_zoomBaseSize;
    QPointF m_offset;
    QSizeF m_contentSize;
    QMarginsF m_inset;
    qreal m_refreshInset = 0;
    qreal m_keyboardInset = 0;
    QPointF m_dragStartOffset;
    bool m_pagingEnabled = false;
    bool m_animationsEnabled = true;
    bool m_scrollEnabled = true;
    bool m_alwaysBounceVertical = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    qreal m_minZoom = 1.0;
    qreal m_maxZoom = 1.0;
    qreal m_zoom = 1.0;
    QVariantAnimation* m_animation = nullptr;
    // A press of the view's own that may still be a tap; the mouse's drag, and where the mouse
    // was last (global).
    bool m_mousePressed = false;
    bool m_mouseDragging = false;
    QPointF m_mouseLast;
};
