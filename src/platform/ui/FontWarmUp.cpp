#include "platform/ui/FontWarmUp.h"

#include <QFontDatabase>
#include <QThreadPool>
#include <atomic>

void FontWarmUp::start() {
    static std::atomic<bool> started = false;
    if (started.exchange(true))
        return;
    // Only the list, which every thread shares: a font measured here would load a face of its
    // own for this thread and map the font file a second time.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}
