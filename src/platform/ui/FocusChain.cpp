#include "platform/ui/FocusChain.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {
bool editable(QWidget* widget) {
    if (!widget->isVisible() || !widget->isEnabled())
        return false;
    if (auto* field = qobject_cast<TextField*>(widget))
        return !field->isReadOnly();
    if (auto* text = qobject_cast<TextView*>(widget))
        return !text->isReadOnly();
    return false;
}

// The window's direct child that holds the widget: a screen, a presented screen, a sheet.
QWidget* layerOf(QWidget* window, QWidget* widget) {
    while (widget && widget->parentWidget() != window)
        widget = widget->parentWidget();
    return widget;
}

QList<QWidget*> editableIn(QWidget* layer) {
    QList<QWidget*> found;
    for (QWidget* widget : layer->findChildren<QWidget*>())
        if (editable(widget))
            found << widget;
    return found;
}

QRect onScreen(QWidget* window, QWidget* widget) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Sees a key before the widget that has focus: a field would otherwise hand Tab to Qt's own
// chain (the order the widgets were made in) and a text view would take it as a character.
class TabWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            // A button takes no focus; a Tab after it goes on from where it was touched.
            auto* widget = qobject_cast<QWidget*>(watched);
            if (auto* window = widget ? qobject_cast<Window*>(widget->window()) : nullptr) {
                m_touchedWindow = window;
                m_touchedAt = window->mapFromGlobal(
                    static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!tab || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        Window* window = widget ? qobject_cast<Window*>(widget->window()) : nullptr;
        if (!window)
            return false;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        QWidget* from = nullptr;
        if (qobject_cast<TextField*>(widget) || qobject_cast<TextView*>(widget))
            from = widget;
        else if (TextField* editing = TextField::firstResponder();
                 editing && window->isAncestorOf(editing))
            // Keys reach another widget when no field holds Qt focus, which may still leave
            // one editing.
            from = editing;
        if (!from && window == m_touchedWindow)
            FocusChain::moveOnFrom(window, m_touchedAt, forward);
        else
            FocusChain::move(window, from, forward);
        return true;
    }

private:
    QPointer<Window> m_touchedWindow;
    QPoint m_touchedAt; // in the window
};
} // namespace

namespace FocusChain {

QList<QWidget*> fields(QWidget* window, QWidget* from) {
    if (!window)
        return {};
    QList<QWidget*> found;
    if (QWidget* layer = from ? layerOf(window, from) : nullptr) {
        found = editableIn(layer);
    } else {
        // The topmost shown layer that has a field: children are kept bottom to top.
        const QList<QWidget*> layers =
            window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (auto it = layers.rbegin(); it != layers.rend() && found.isEmpty(); ++it)
            if ((*it)->isVisible())
                found = editableIn(*it);
    }
    // Top to bottom by the middle of each field; fields whose middles lie within the first
    // one's height form a row, read left to right.
    std::stable_sort(found.begin(), found.end(), [window](QWidget* a, QWidget* b) {
        return onScreen(window, a).center().y() < onScreen(window, b).center().y();
    });
    for (qsizetype start = 0; start < found.size();) {
        const QRect first = onScreen(window, found[start]);
        qsizetype end = start + 1;
        while (end < found.size() && onScreen(window, found[end]).center().y() <= first.bottom())
            ++end;
        std::stable_sort(found.begin() + start, found.begin() + end,
                         [window](QWidget* a, QWidget* b) {
                             return onScreen(window, a).x() < onScreen(window, b).x();
                         });
        start = end;
    }
    return found;
}

namespace {
// As a tap on it would: a field whose delegate refuses (one that opens a picker instead) shows
// what it shows.
bool enter(QWidget* next, bool forward) {
    if (auto* field = qobject_cast<TextField*>(next)) {
        field->becomeFirstResponder();
        return true;
    }
    TextField::resignFirstResponder();
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
} // namespace

bool move(QWidget* window, QWidget* from, bool forward) {
    const QList<QWidget*> chain = fields(window, from);
    if (chain.isEmpty())
        return false;
    const qsizetype at = from ? chain.indexOf(from) : -1;
    const qsizetype count = chain.size();
    const qsizetype index =
        at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : -1) + count) % count;
    QWidget* next = chain[index];
    if (next == from)
        return false;
    return enter(next, forward);
}

bool moveOnFrom(QWidget* window, const QPoint& touched, bool forward) {
    const QList<QWidget*> chain = fields(window, window ? window->childAt(touched) : nullptr);
    if (chain.isEmpty())
        return false;
    // The first field whose row reaches down to the touch: the touch's own row, else the next.
    const qsizetype count = chain.size();
    qsizetype slot = 0;
    while (slot < count && onScreen(window, chain[slot]).bottom() < touched.y())
        ++slot;
    return enter(chain[forward ? slot % count : (slot - 1 + count) % count], forward);
}

void watchTabs() {
    static TabWatcher* watcher = nullptr;
    if (watcher || !qApp)
        return;
    watcher = new TabWatcher(qApp);
    qApp->installEventFilter(watcher);
}

} // namespace FocusChain
