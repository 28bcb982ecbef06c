#include "app/AppDelegate.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
    return app.exec();
}
