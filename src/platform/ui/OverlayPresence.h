#pragma once

class QObject;
class QWidget;

// The bookkeeping an overlay over a whole host (a popup panel, a bottom sheet) does on showing
// and on closing, in one place; the overlay follows the host's size through `watcher`'s event
// filter.
namespace OverlayPresence {

// Puts `overlay` on `host`, covering it, and watches the host through `watcher`.
void present(QWidget* overlay, QWidget* host, QObject* watcher);
// Stops watching the host, hides the overlay and deletes it once control returns to the event
// loop, so a handler that closed it may still read it.
void withdraw(QWidget* overlay, QWidget* host, QObject* watcher);

} // namespace OverlayPresence
