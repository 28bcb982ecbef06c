#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class BarButtonItem;
class QWidget;

// Drives the app's window as a finger and a keyboard do, so that a test meets the same routing
// a user does. A tap is a mouse press and release delivered to the window at a point: Qt picks
// the widget under it and applies its own rules (mouse grab, click focus, event filters such as
// the tap-to-end-editing recogniser), and the event loop turns once afterwards, as it would
// between two touches. Keys go to whatever holds keyboard focus in the window, never to a
// widget of the test's choosing: a field that looks like it is editing but has no focus receives
// nothing, as on a real screen.
//
// The window is shown and made active on first use. Every call answers false (and warns with
// the reason) when the gesture could not be made; use it as QVERIFY(Finger::tap(button)).
namespace Finger {

// Taps the window at a point in window coordinates.
bool tapAt(const QPoint& windowPoint);
// Taps the middle of a widget (or `local`, in the widget's coordinates). Fails when the widget
// is not on screen or something else lies on top of it at that point, as a user could not
// reach it either.
bool tap(QWidget* widget);
bool tap(QWidget* widget, const QPoint& local);

// Taps the button that a navigation bar of the window draws for `item` (a bar button of the
// screen on top). Fails when no bar on screen shows the item, or like tap().
bool tapBarButton(const BarButtonItem* item);

// Puts the finger on a widget at `local` (its coordinates), moves it by `by` in `steps` even
// steps and lifts it, as a pull or a swipe; the finger may end outside the window. Fails like
// tap() when the widget can't be reached where the finger goes down.
bool drag(QWidget* widget, const QPoint& local, const QPoint& by, int steps = 10);

// The middle of the part of `widget` that the widgets around it show, in its coordinates;
// (-1, -1) when none of it shows. A finger reaches a cell cut by the list's edge there.
QPoint shownMiddle(const QWidget* widget);

// Makes a widget built on its own (a panel or a bar under test) the window's content at its own
// frame, hidden or not as it was, so that it can be tapped like a screen. The window forgets it
// when it goes.
bool place(QWidget* view);

// Types text into whatever has keyboard focus, one key at a time.
bool type(const QString& text);
// Presses and releases one key (Return, Backspace, …) on whatever has keyboard focus.
bool press(Qt::Key key);
// Taps a one-line field and types `text` in place of what it held, the old text deleted key by
// key from its end, as a person does. Fails like tap() and type().
bool retype(QWidget* field, const QString& text);

// The widget that typed keys would reach now, or nullptr when the window has none.
QWidget* keyboardFocus();

} // namespace Finger
