#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/TouchRouter.h"

#include <QChildEvent>
#include <QMouseEvent>

TapGestureRecognizer::TapGestureRecognizer(Action action, QObject* parent)
    : QObject(parent)
    , m_action(std::move(action)) {
}

// Nothing to detach: Qt drops a deleted filter from the views it watched by itself, and
// walking the view here would meet children already half gone when the recognizer is deleted
// with that view (it is often the view's own child).
TapGestureRecognizer::~TapGestureRecognizer() = default;

void TapGestureRecognizer::watch(QWidget* widget, bool on) {
    if (on)
        widget->installEventFilter(this);
    else
        widget->removeEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        on ? child->installEventFilter(this) : child->removeEventFilter(this);
}

void TapGestureRecognizer::attach(QWidget* view) {
    if (view == m_view)
        return;
    if (m_view)
        watch(m_view, false);
    m_view = view;
    m_pressed = false;
    if (m_view)
        watch(m_view, true);
}

void TapGestureRecognizer::trigger() {
    trigger(QPoint(-1, -1));
}

void TapGestureRecognizer::trigger(const QPoint& location) {
    m_location = location;
    QPointer<TapGestureRecognizer> self(this);
    if (m_action)
        m_action(this);
    if (self)
        m_location = QPoint(-1, -1);
}

bool TapGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = true;
        m_pressAt = mouse->globalPosition().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool tap =
            m_pressed && (mouse->globalPosition().toPoint() - m_pressAt).manhattanLength() <
                             TouchRouter::dragDistance();
        m_pressed = false;
        if (tap && m_view) {
            const QPoint location = m_view->mapFromGlobal(mouse->globalPosition().toPoint());
            // After the child has had its release: the action may detach us or end editing.
            QPointer<TapGestureRecognizer> self(this);
            QMetaObject::invokeMethod(
                this,
                [self, location] {
                    if (self)
                        self->trigger(location);
                },
                Qt::QueuedConnection);
        }
        break;
    }
    case QEvent::ChildAdded:
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watch(child, true);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
