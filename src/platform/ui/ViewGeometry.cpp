/*
 * Stores phone-style view attributes as dynamic Qt properties on each widget and applies them. The
 * exact fractional frame is kept as a property while the widget gets the edge-rounded rectangle,
 * and frame() trusts the property only while the widget still sits where that rounding put it.
 * Every edge, size and centre setter reads frame(), changes one measure and writes the result back
 * through setFrame(). Background, corner radius and border are also properties; setting any of
 * them goes through decorate(), which installs one shared ViewGeometry instance as the widget's
 * event filter, and that filter paints the background under the widget's own painting and the
 * border over it.
 */
#include "platform/ui/ViewGeometry.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>

namespace {
// Dynamic property names; reading one that was never set gives an invalid QVariant, so the getters
// answer 0, false or an invalid colour for a view that was never configured.
const char* const frameKey = "spwFrame";
const char* const tagKey = "spwTag";
const char* const backgroundKey = "spwBackgroundColor";
const char* const radiusKey = "spwCornerRadius";
const char* const borderWidthKey = "spwBorderWidth";
const char* const borderColorKey = "spwBorderColor";
const char* const decoratedKey = "spwDecorated";

QRect rounded(const QRectF& frame) {
    // Round the edges, not origin and size apart, so neighbours computed from the same grid
    // meet without gaps or overlaps.
    const int left = int(std::lround(frame.left()));
    const int top = int(std::lround(frame.top()));
    // Example: x 10.4 and width 20.3 give left 10 and right lround(30.7) = 31, so width 21; a
    // neighbour whose x is 30.7 also starts at 31.
    const int right = int(std::lround(frame.x() + frame.width()));
    const int bottom = int(std::lround(frame.y() + frame.height()));
    // max(0, …) turns a frame with a negative size into an empty QRect instead of one with a
    // negative width or height.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}
} // namespace

QRectF ViewGeometry::frame(const QWidget* view) {
    const QVariant stored = view->property(frameKey);
    // Invalid when setFrame() was never called on this widget.
    if (stored.isValid()) {
        const QRectF exact = stored.toRectF();
        // Someone moved the widget by other means since: the widget wins.
        if (rounded(exact) == view->geometry())
            return exact;
    }
    // A fresh phone view is empty; a fresh QWidget is 640×480 (100×30 as a child) until someone
    // sizes it, which would turn a bare spacer such as a list's footer into a screen of blank.
    if (!view->testAttribute(Qt::WA_Resized))
        return QRectF(QPointF(view->pos()), QSizeF(0, 0));
    // Once sized, the widget's whole-point geometry is the frame, so the fraction is lost when the
    // stored frame is missing or stale.
    return QRectF(view->geometry());
}

// setGeometry() also marks the widget as resized, so frame() stops reporting a zero size for it
// afterwards.
void ViewGeometry::setFrame(QWidget* view, const QRectF& frame) {
    view->setProperty(frameKey, frame);
    view->setGeometry(rounded(frame));
}

void ViewGeometry::setLeft(QWidget* view, qreal x) {
    QRectF f = frame(view);
    f.moveLeft(x);
    setFrame(view, f);
}

void ViewGeometry::setTop(QWidget* view, qreal y) {
    QRectF f = frame(view);
    f.moveTop(y);
    setFrame(view, f);
}

void ViewGeometry::setWidth(QWidget* view, qreal width) {
    QRectF f = frame(view);
    f.setWidth(width);
    setFrame(view, f);
}

void ViewGeometry::setHeight(QWidget* view, qreal height) {
    QRectF f = frame(view);
    f.setHeight(height);
    setFrame(view, f);
}

void ViewGeometry::setRight(QWidget* view, qreal right) {
    QRectF f = frame(view);
    // Keeps the width and moves the view: right 100 with width 30 puts left at 70.
    f.moveLeft(right - f.width());
    setFrame(view, f);
}

void ViewGeometry::setBottom(QWidget* view, qreal bottom) {
    QRectF f = frame(view);
    f.moveTop(bottom - f.height());
    setFrame(view, f);
}

void ViewGeometry::setCenterX(QWidget* view, qreal x) {
    QRectF f = frame(view);
    // Centre 50 with width 21 puts left at 39.5; rounding the edges then decides the pixels.
    f.moveLeft(x - f.width() / 2);
    setFrame(view, f);
}

void ViewGeometry::setCenterY(QWidget* view, qreal y) {
    QRectF f = frame(view);
    f.moveTop(y - f.height() / 2);
    setFrame(view, f);
}

qreal ViewGeometry::alpha(const QWidget* view) {
    // Any other graphics effect, or none, reads as fully opaque.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect()))
        return effect->opacity();
    return 1.0;
}

void ViewGeometry::setAlpha(QWidget* view, qreal alpha) {
    // Out-of-range input is clamped: -0.5 becomes 0 and 2 becomes 1, which removes the effect.
    alpha = std::clamp(alpha, 0.0, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // At full opacity the effect is removed rather than kept at 1, so the widget draws without an
    // effect again; setGraphicsEffect(nullptr) deletes the installed effect.
    if (alpha >= 1.0) {
        if (effect)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        // Parented to the view, which owns it once installed.
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

QColor ViewGeometry::backgroundColor(const QWidget* view) {
    return view->property(backgroundKey).value<QColor>();
}

void ViewGeometry::setBackgroundColor(QWidget* view, const QColor& color) {
    view->setProperty(backgroundKey, color);
    decorate(view);
}

qreal ViewGeometry::cornerRadius(const QWidget* view) {
    return view->property(radiusKey).toReal();
}

void ViewGeometry::setCornerRadius(QWidget* view, qreal radius) {
    // A negative radius is stored as 0.
    view->setProperty(radiusKey, std::max<qreal>(0, radius));
    decorate(view);
}

qreal ViewGeometry::borderWidth(const QWidget* view) {
    return view->property(borderWidthKey).toReal();
}

QColor ViewGeometry::borderColor(const QWidget* view) {
    return view->property(borderColorKey).value<QColor>();
}

void ViewGeometry::setBorder(QWidget* view, qreal width, const QColor& color) {
    // Width is clamped at 0; a zero width draws no border in the paint filter whatever the colour.
    view->setProperty(borderWidthKey, std::max<qreal>(0, width));
    view->setProperty(borderColorKey, color);
    decorate(view);
}

int ViewGeometry::tag(const QWidget* view) {
    return view->property(tagKey).toInt();
}

void ViewGeometry::setTag(QWidget* view, int tag) {
    view->setProperty(tagKey, tag);
}

QWidget* ViewGeometry::viewWithTag(QWidget* root, int wanted) {
    if (!root)
        return nullptr;
    // An untagged view reads as tag 0, so a search for 0 matches the first untagged view, usually
    // the root itself.
    if (tag(root) == wanted)
        return root;
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (QWidget* found = viewWithTag(child, wanted))
            return found;
    return nullptr;
}

void ViewGeometry::removeAllSubviews(QWidget* view) {
    // Deleting a child may create or delete others; look again after every removal.
    while (QWidget* child = view->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Unparenting first takes the child out of the view before its destructor runs.
        child->setParent(nullptr);
        delete child;
    }
}

ViewGeometry* ViewGeometry::decorator() {
    // One filter object serves every decorated widget; it keeps no per-widget state and reads
    // everything from the widget's properties, so it is never deleted.
    static ViewGeometry* instance = new ViewGeometry;
    return instance;
}

void ViewGeometry::decorate(QWidget* view) {
    // The flag installs the filter once per widget, so repeated setters do not stack filters;
    // every call still schedules a repaint.
    if (!view->property(decoratedKey).toBool()) {
        view->setProperty(decoratedKey, true);
        view->installEventFilter(decorator());
        // We paint the background ourselves so that rounded corners stay see-through.
        view->setAutoFillBackground(false);
        view->setAttribute(Qt::WA_StyledBackground, false);
    }
    view->update();
}

bool ViewGeometry::eventFilter(QObject* watched, QEvent* event) {
    // Only paint events of widgets are handled; every other event passes through untouched.
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* view = static_cast<QWidget*>(watched);
    const QColor background = backgroundColor(view);
    const qreal radius = cornerRadius(view);
    const qreal border = borderWidth(view);
    const QRectF bounds = QRectF(view->rect());

    // An invalid or fully transparent colour paints nothing, leaving the area see-through.
    if (background.isValid() && background.alpha() > 0) {
        // This painter lives only in this block, so it is finished before the widget opens its own
        // painter on the same widget.
        QPainter painter(view);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(bounds, radius, radius);
    }
    // Let the widget paint itself, then draw the border on top of its content.
    static_cast<QObject*>(view)->event(event);
    if (border > 0) {
        QPainter painter(view);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(borderColor(view), border));
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so insetting by half its width keeps the whole stroke
        // inside the bounds: width 2 insets by 1, and radius 8 becomes 7 so the stroke follows the
        // background's curve.
        const qreal inset = border / 2;
        const qreal r = std::max<qreal>(0, radius - inset);
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), r, r);
    }
    // Returning true stops Qt from delivering the paint event again, because the widget has
    // already handled it above.
    return true;
}
