#pragma once

#include "support/FixtureEnvironment.h"

#include <QVariantMap>
#include <memory>

class AppDelegate;
class NavigationController;
class ViewController;

// The world of a screen or start-up test: a fixture server, a clean environment pointed at it,
// transitions without animation and, on demand, an app delegate. Teardown closes what is on
// screen before the environment goes, since closing screens and late replies still reach the
// session and the folders.
class ScreenTestFixture {
public:
    ScreenTestFixture();
    ~ScreenTestFixture();
    // A fixture with installDelegate() done, as most screen tests want it.
    static std::unique_ptr<ScreenTestFixture> withDelegate();

    ScreenTestFixture(const ScreenTestFixture&) = delete;
    ScreenTestFixture& operator=(const ScreenTestFixture&) = delete;

    FixtureServer& server() { return m_world->server(); }
    TestEnvironment& environment() { return m_world->environment(); }
    AppDelegate* delegate() const { return m_delegate.get(); }

    // Registers the storyboards and creates a delegate that has not launched: screens reach it
    // by name, and nothing is sent.
    AppDelegate* installDelegate();
    // A fresh delegate that has run its start-up with the given launch options.
    AppDelegate* launch(const QVariantMap& options = {});

    // Dismisses popups, then drops the delegate, the window's root and the storyboards. Call it
    // first where other process-wide state is reset after the screens are gone; the destructor
    // does it otherwise.
    void closeScreens();

    // A new navigation over `root` as the window's root, as the app installs a home.
    static NavigationController* show(ViewController* root);
    // The screen on a navigation over a blank first screen, pushed at once; the navigation is
    // the window's root.
    NavigationController* showPushed(ViewController* screen);
    // Waits until every request has been answered and handled and no progress shows.
    static bool settled();

private:
    double m_animationFactor = 1;
    std::unique_ptr<FixtureEnvironment> m_world;
    std::unique_ptr<AppDelegate> m_delegate;
};
