#include "platform/ui/FontWarmUp.h"

#include <QFontDatabase>
#include <QThreadPool>
#include <atomic>
#include <mutex>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {
std::once_flag systemConfigurationRead;

// Qt reads fonts on Linux through fontconfig, which it has already loaded with its GUI library.
// Its own initialisation (parsing the configuration files and the cache) needs no application
// object, so it can run while that object is being built. It is looked up rather than linked:
// where Qt reads fonts some other way, there is nothing to do.
void readSystemConfiguration() {
#if defined(Q_OS_LINUX)
    using Init = int (*)();
    if (const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
#endif
}

// Both workers pass here: whichever comes first reads the configuration, the other waits for it
// instead of reading it a second time beside it.
void ensureSystemConfiguration() {
    std::call_once(systemConfigurationRead, readSystemConfiguration);
}
} // namespace

void FontWarmUp::prepare() {
    static std::atomic<bool> started = false;
    if (started.exchange(true))
        return;
    QThreadPool::globalInstance()->start(ensureSystemConfiguration);
}

void FontWarmUp::start() {
    static std::atomic<bool> started = false;
    if (started.exchange(true))
        return;
    // Only the list, which every thread shares: a font measured here would load a face of its
    // own for this thread and map the font file a second time.
    QThreadPool::globalInstance()->start([] {
        ensureSystemConfiguration();
        QFontDatabase::families();
    });
}

void FontWarmUp::awaitSystemConfiguration() {
    ensureSystemConfiguration();
}
