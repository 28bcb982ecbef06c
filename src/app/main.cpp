#include "app/AppDelegate.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/QtKeychainStore.h"
#include "platform/ui/FontWarmUp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    Folders::keepCreationsPrivate();
    FontWarmUp::prepare();
    AppDelegate::prepareLaunch();
    QApplication app(argc, argv);
    // Before the session reads its credentials; the log line says where they live.
    Log::install();
    Keychain::chooseStore(&QtKeychainStore::ifAnswering);
    AppDelegate delegate;
    delegate.didFinishLaunching();
    // Losing focus on a desktop is not leaving for the background; only hiding is.
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate,
                     [&delegate](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             delegate.applicationDidBecomeActive();
                         else if (state == Qt::ApplicationHidden ||
                                  state == Qt::ApplicationSuspended)
                             delegate.applicationDidEnterBackground();
                     });
    const int status = app.exec();
    // The secret store's thread stops while the application object still exists.
    Keychain::setSecretStore(nullptr);
    return status;
}
