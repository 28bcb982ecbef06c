/*
 * A screen-test case built over a fixture with its delegate. show() keeps the installed navigation
 * in a QPointer, and navigation() and top() read that pointer, so both answer null once the
 * navigation is deleted.
 */
#include "support/ScreenStage.h"

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Window.h"

ScreenStage::ScreenStage()
    : m_fixture(ScreenTestFixture::withDelegate()) {
    ProgressOverlay::clearRecentToasts();
    Application::shared()->window()->show();
}

ScreenStage::~ScreenStage() = default;

NavigationController* ScreenStage::show(ViewController* root) {
    m_navigation = ScreenTestFixture::show(root);
    return m_navigation;
}

NavigationController* ScreenStage::navigation() const {
    return m_navigation;
}

ViewController* ScreenStage::top() const {
    return m_navigation ? m_navigation->topViewController() : nullptr;
}
