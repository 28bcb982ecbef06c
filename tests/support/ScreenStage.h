#pragma once

#include "support/ScreenTestFixture.h"

#include <QPointer>
#include <memory>

class NavigationController;
class ViewController;

// One case of a screen test that starts at a root screen: a fresh fixture with its delegate, no
// toast left from an earlier case and the window shown. show() makes a screen the root of a new
// navigation, as the app installs a home.
class ScreenStage {
public:
    ScreenStage();
    ~ScreenStage();

    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    ScreenTestFixture& fixture() { return *m_fixture; }
    FixtureServer& server() { return m_fixture->server(); }

    // Installs a new navigation over `root` as the window's root.
    NavigationController* show(ViewController* root);
    // Nullptr before show() and once the navigation is gone.
    NavigationController* navigation() const;
    ViewController* top() const;

private:
    std::unique_ptr<ScreenTestFixture> m_fixture;
    QPointer<NavigationController> m_navigation;
};
