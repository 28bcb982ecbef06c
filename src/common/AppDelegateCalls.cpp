/*
 * Reaches the application delegate through the interface it implements, using qobject_cast.
 */
#include "common/AppDelegateCalls.h"

#include "platform/ui/Application.h"

AppDelegateCalls* AppDelegateCalls::shared() {
    return qobject_cast<AppDelegateCalls*>(Application::delegate());
}
