#include "platform/ui/TouchRouter.h"

#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <cmath>

namespace {
bool isMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
           type == QEvent::MouseButtonRelease;
}

bool swallow(QMouseEvent* mouse) {
    mouse->accept();
    return true;
}

// Widgets that follow a drag themselves: a text view or a list of Qt's own scrolls or selects, a
// picker turns, and a one-line field being edited selects, as a mouse selects by dragging (the
// phone selects after a finger's hold; docs/decisions.md, "Drags on a list's controls").
bool followsItsOwnDrags(QWidget* widget) {
    if (qobject_cast<QAbstractScrollArea*>(widget) || qobject_cast<PickerView*>(widget))
        return true;
    auto* field = qobject_cast<TextField*>(widget);
    return field && field->isEditing();
}
} // namespace

TouchRouter::TouchRouter(QObject* parent)
    : QObject(parent) {
}

int TouchRouter::dragDistance() {
    return QGuiApplication::styleHints()->startDragDistance();
}

bool TouchRouter::eventFilter(QObject* watched, QEvent* event) {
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

bool TouchRouter::widgetEvent(QWidget* widget, QMouseEvent* mouse) {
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

void TouchRouter::pressed(QWidget* widget, QMouseEvent* mouse) {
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

bool TouchRouter::moved(QMouseEvent* mouse) {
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
    if (!m_watching || moved.manhattanLength() < dragDistance())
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

// The innermost view around the owner whose content holds the press and that scrolls the way it
// moved; else a view that took the press itself keeps it, as before, and a control's press goes
// to the innermost view that scrolls at all. A widget that follows drags itself keeps its press.
ScrollView* TouchRouter::takerFor(const QPointF& moved) const {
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
        if (inControl && !view && followsItsOwnDrags(widget))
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

// A release far outside the owner, as the press's end that makes no tap: a button lets go of its
// press without firing, a field does not begin editing, a tap recogniser sees no tap. It goes
// where the press first landed and climbs as far as the owner, as the press did.
void TouchRouter::cancel() {
    QWidget* target = m_target ? m_target.data() : m_owner.data();
    const QPointF far(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent release(QEvent::MouseButtonRelease, far, far, far, Qt::LeftButton, Qt::NoButton,
                        QGuiApplication::keyboardModifiers());
    m_cancelling = m_owner;
    QCoreApplication::sendEvent(target, &release);
    m_cancelling = nullptr;
}

void TouchRouter::letGo() {
    if (ScrollView* view = m_dragView)
        view->endMouseDrag();
    m_dragView = nullptr;
}
