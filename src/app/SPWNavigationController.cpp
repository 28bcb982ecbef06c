/*
 * Gives the bar its look once the base class has loaded the view: opaque, an image background and
 * the app's back arrow.
 */
#include "app/SPWNavigationController.h"

#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationBar.h"

SPWNavigationController::SPWNavigationController(ViewController* root, QObject* parent)
    : NavigationController(root, parent) {
}

void SPWNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    NavigationBar* bar = navigationBar();
    bar->setTranslucent(false);
    bar->setBackgroundImage(ImageLibrary::pixmap(QStringLiteral("navigation_bar")));
    // An empty pixmap removes the bar's hairline shadow.
    bar->setShadowImage(QPixmap());
    const QPixmap back = ImageLibrary::pixmap(QStringLiteral("back-common"));
    bar->setBackIndicator(back, back);
}
