/*
 * Adds an image item to a view controller's left bar that switches the app to its main view, after
 * a negative fixed space.
 */
#include "widgets/BackBarButton.h"

#include "common/AppDelegateCalls.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageLibrary.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

void showBackToMainViewButton(ViewController* controller) {
    // The tap closure can outlive the controller, so a destroyed controller makes the tap do
    // nothing.
    QPointer<ViewController> guarded(controller);
    auto* space = BarButtonItem::fixedSpace(-10);
    auto* back =
        BarButtonItem::withImage(ImageLibrary::pixmap(QStringLiteral("back-common")), [guarded] {
            if (guarded)
                backBarButtonItemAction(guarded);
        });
    controller->navigationItem()->setLeftBarButtonItems({space, back});
}

void backBarButtonItemAction(ViewController* controller) {
    Q_UNUSED(controller);
    // With no shared delegate the tap does nothing.
    if (AppDelegateCalls* app = AppDelegateCalls::shared())
        app->enterMainViewController();
}
