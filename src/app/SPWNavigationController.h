#pragma once

#include "platform/ui/NavigationController.h"

// The navigation of the director's home, built in code: an opaque bar in the app's colour
// without the hairline, and the app's own back indicator.
class SPWNavigationController : public NavigationController {
    Q_OBJECT
public:
    explicit SPWNavigationController(ViewController* root = nullptr, QObject* parent = nullptr);

    // Light content: white text on the coloured bar.
    static bool prefersLightStatusBar() { return true; }

protected:
    void viewDidLoad() override;
};
