#include "support/Finger.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {
// The app's window, shown and active, with its native window; nullptr when that failed.
QWindow* readyWindow() {
    Window* window = Application::shared()->window();
    if (!window->isVisible())
        Application::shared()->makeKeyAndVisible();
    if (!QTest::qWaitForWindowExposed(window)) {
        qWarning("Finger: the window is not exposed");
        return nullptr;
    }
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            qWarning("Finger: the window does not become active");
            return nullptr;
        }
    }
    return window->windowHandle();
}

bool coveredByProgress(QWidget* hit) {
    for (QWidget* w = hit; w; w = w->parentWidget()) {
        if (auto* overlay = qobject_cast<ProgressOverlay*>(w))
            return overlay->mode() == ProgressOverlay::Mode::Progress;
    }
    return false;
}

bool sendKey(QWindow* window, Qt::Key key, const QString& text) {
    // A key event to the window takes the platform's own road: the window hands it to its
    // focus widget, or keeps it when it has none.
    QTest::sendKeyEvent(QTest::Click, window, key, text, Qt::NoModifier);
    return true;
}
} // namespace

namespace Finger {

bool tapAt(const QPoint& windowPoint) {
    QWindow* window = readyWindow();
    if (!window)
        return false;
    if (!QRect(QPoint(), window->size()).contains(windowPoint)) {
        qWarning("Finger: (%d, %d) lies outside the window", windowPoint.x(), windowPoint.y());
        return false;
    }
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, windowPoint);
    return true;
}

bool tap(QWidget* widget) {
    // The window gets ready first: showing it lays the widget out, which may move its middle.
    if (widget && !readyWindow())
        return false;
    return widget ? tap(widget, widget->rect().center()) : tap(widget, QPoint());
}

bool tap(QWidget* widget, const QPoint& local) {
    if (!widget) {
        qWarning("Finger: no widget to tap");
        return false;
    }
    Window* window = Application::shared()->window();
    if (!readyWindow())
        return false;
    if (widget->window() != window || !widget->isVisible()) {
        qWarning("Finger: %s is not on screen", qPrintable(widget->objectName()));
        return false;
    }
    const QPoint at = widget->mapTo(window, local);
    QWidget* hit = window->childAt(at);
    // A finger waits while a progress indicator covers the screen; its hiding is queued behind
    // the reply that ended the wait, so it may still be up for a turn of the event loop.
    if (hit != widget && !widget->isAncestorOf(hit) && coveredByProgress(hit)) {
        if (!QTest::qWaitFor([&] { return !coveredByProgress(window->childAt(at)); }, 30000))
            qWarning("Finger: the progress indicator did not go");
        hit = window->childAt(at);
    }
    if (hit != widget && !widget->isAncestorOf(hit)) {
        qWarning("Finger: %s is covered by %s at (%d, %d)", qPrintable(widget->objectName()),
                 hit ? hit->metaObject()->className() : "nothing", at.x(), at.y());
        return false;
    }
    return tapAt(at);
}

bool tapBarButton(const BarButtonItem* item) {
    if (!item) {
        qWarning("Finger: no bar button to tap");
        return false;
    }
    // The window gets ready first: showing it lays the bars out and puts the top items on them.
    if (!readyWindow())
        return false;
    for (NavigationBar* bar : Application::shared()->window()->findChildren<NavigationBar*>()) {
        if (QWidget* button = bar->isVisible() ? bar->widgetForItem(item) : nullptr)
            return tap(button);
    }
    qWarning("Finger: no navigation bar on screen shows the bar button");
    return false;
}

bool drag(QWidget* widget, const QPoint& local, const QPoint& by, int steps) {
    if (!widget || !readyWindow()) {
        qWarning("Finger: no widget to drag");
        return false;
    }
    Window* window = Application::shared()->window();
    if (widget->window() != window || !widget->isVisible()) {
        qWarning("Finger: %s is not on screen", qPrintable(widget->objectName()));
        return false;
    }
    const QPoint from = widget->mapTo(window, local);
    QWidget* hit = window->childAt(from);
    if (hit != widget && !widget->isAncestorOf(hit)) {
        qWarning("Finger: %s is covered at (%d, %d)", qPrintable(widget->objectName()), from.x(),
                 from.y());
        return false;
    }
    QWindow* handle = window->windowHandle();
    steps = std::max(1, steps);
    // The pointer follows the finger, as on a display, out of the window where the finger goes
    // (the platform drops a move it was told of by the pointer outside every window, so it is
    // told of the move first); the event loop turns between two moves.
    const auto pointTo = [handle](const QPoint& at) {
        QCursor::setPos(handle->mapToGlobal(at));
        QCoreApplication::processEvents();
    };
    pointTo(from);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= steps; ++step) {
        QTest::mouseMove(handle, from + by * step / steps);
        pointTo(from + by * step / steps);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + by);
    QCoreApplication::processEvents();
    return true;
}

QPoint shownMiddle(const QWidget* widget) {
    if (!widget)
        return QPoint(-1, -1);
    QRect shown = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown.isEmpty() ? QPoint(-1, -1) : shown.center();
}

bool place(QWidget* view) {
    if (!view) {
        qWarning("Finger: no widget to place");
        return false;
    }
    const QRectF frame = ViewGeometry::frame(view);
    // Hidden by its own choice (a panel waiting to slide up), not merely never shown.
    const bool hidden = view->testAttribute(Qt::WA_WState_ExplicitShowHide) && view->isHidden();
    Application::shared()->window()->setContentView(view);
    ViewGeometry::setFrame(view, frame);
    view->setHidden(hidden);
    return readyWindow() != nullptr;
}

bool type(const QString& text) {
    QWindow* window = readyWindow();
    if (!window)
        return false;
    for (const QChar c : text) {
        const Qt::Key key =
            c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
        sendKey(window, key, QString(c));
    }
    return true;
}

bool press(Qt::Key key) {
    QWindow* window = readyWindow();
    return window && sendKey(window, key, QString());
}

bool retype(QWidget* field, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line) {
        qWarning("Finger: only a one-line field can be typed over");
        return false;
    }
    if (!tap(field) || !press(Qt::Key_End))
        return false;
    for (qsizetype left = line->text().size(); left > 0; --left) {
        if (!press(Qt::Key_Backspace))
            return false;
    }
    return text.isEmpty() || type(text);
}

QWidget* keyboardFocus() {
    Window* window = Application::shared()->window();
    return window ? window->focusWidget() : nullptr;
}

} // namespace Finger
