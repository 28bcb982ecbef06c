#pragma once

#include <QString>

class QObject;
class QWidget;

// The progress indicator and the two-second toast that any object may ask for: a screen, a
// view, a view model, the application delegate. The overlay goes to the receiver's host view
// (spw_showView). The spw_ calls without an explicit view may come from any thread: they are
// queued to the main thread, even from the main thread itself, and run in the order they were
// made, so "hide, then toast" leaves the toast up while "toast, then hide" removes it.

// The view that hosts the receiver's overlays: the window for a table-view controller (its
// table scrolls, the overlay must not), a screen's own view, a view itself, and the window for
// any other object or none. Main thread only.
QWidget* spw_showView(const QObject* receiver);

void spw_showProgress(const QObject* receiver = nullptr);
void spw_hideProgress(const QObject* receiver = nullptr);
void spw_showToastMessage(const QString& message, const QObject* receiver = nullptr);

// The main-thread halves, run at once.
void showProgress(const QObject* receiver);
// Removes every overlay of the host, toasts included.
void hideProgress(const QObject* receiver);
void showToastMessage(const QString& message, const QObject* receiver);
// Shows the toast on the given view (the app window for nullptr) at once; does not hop. Named
// apart so that a view handed to spw_showToastMessage is still a queued receiver.
void spw_showToastMessageInView(const QString& message, QWidget* view);
