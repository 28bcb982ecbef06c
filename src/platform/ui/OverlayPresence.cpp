/*
 * Lays an overlay over a host and watches the host's resizes through the watcher; withdraw()
 * undoes present() when given the same host and watcher.
 */
#include "platform/ui/OverlayPresence.h"

#include <QWidget>

namespace OverlayPresence {

void present(QWidget* overlay, QWidget* host, QObject* watcher) {
    overlay->setParent(host);
    host->installEventFilter(watcher);
    overlay->setGeometry(host->rect());
}

void withdraw(QWidget* overlay, QWidget* host, QObject* watcher) {
    if (host)
        host->removeEventFilter(watcher);
    overlay->hide();
    overlay->deleteLater();
}

} // namespace OverlayPresence
