/*
 * Builds and tears down a screen test's world. The constructor saves the animation factor and sets
 * it to zero, clears toasts and the shared city singletons, and creates the environment. The
 * destructor closes screens, drains events, drops the environment and only then restores the
 * factor. installDelegate() and launch() each replace the delegate, and settled() polls the
 * session's handler queue and the progress indicator.
 */
#include "support/ScreenTestFixture.h"

#include "app/AppDelegate.h"
#include "app/SPWStoryboards.h"
#include "models/SPWCityManager.h"
#include "models/SPWSession.h"
#include "platform/foundation/OperationQueue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UiTestHooks.h"
#include "support/ScreenCheck.h"
#include "widgets/SPWCityPicker.h"

#include <QCoreApplication>
#include <QTest>

ScreenTestFixture::ScreenTestFixture()
    : m_animationFactor(Animation::durationFactor())
    , m_world(std::make_unique<FixtureEnvironment>()) {
    Animation::setDurationFactor(0);
    ProgressOverlay::clearRecentToasts();
    // The region table of an earlier case (a director's login fetches it) belongs to its server.
    SPWCityPicker::resetSharedInstance();
    SPWCityManager::resetSharedInstance();
}

ScreenTestFixture::~ScreenTestFixture() {
    closeScreens();
    // Deferred deletions of the closed screens run while the environment still exists.
    QCoreApplication::processEvents();
    // Reset here rather than by member destruction, so the environment is gone before the saved
    // factor is put back.
    m_world.reset();
    Animation::setDurationFactor(m_animationFactor);
}

std::unique_ptr<ScreenTestFixture> ScreenTestFixture::withDelegate() {
    auto fixture = std::make_unique<ScreenTestFixture>();
    fixture->installDelegate();
    return fixture;
}

AppDelegate* ScreenTestFixture::installDelegate() {
    SPWStoryboards::registerAll();
    // Any earlier delegate is destroyed by this assignment.
    m_delegate = std::make_unique<AppDelegate>();
    return m_delegate.get();
}

AppDelegate* ScreenTestFixture::launch(const QVariantMap& options) {
    // Unlike installDelegate(), this registers no storyboards; the options go straight to
    // didFinishLaunching().
    m_delegate = std::make_unique<AppDelegate>();
    m_delegate->didFinishLaunching(options);
    return m_delegate.get();
}

void ScreenTestFixture::closeScreens() {
    UiTestHooks::dismissAllPopups();
    // Reset here and again at construction, so the next case starts without these tables whichever
    // fixture ran before.
    SPWCityPicker::resetSharedInstance();
    SPWCityManager::resetSharedInstance();
    m_delegate.reset();
    Application::shared()->reset();
    Storyboard::clear();
}

NavigationController* ScreenTestFixture::show(ViewController* root) {
    auto* navigation = new NavigationController(root);
    Application::shared()->setRootViewController(navigation);
    return navigation;
}

NavigationController* ScreenTestFixture::showPushed(ViewController* screen) {
    // A blank ViewController is the first screen, so the pushed screen always has one beneath it.
    NavigationController* navigation = show(new ViewController);
    navigation->pushViewController(screen, false);
    return navigation;
}

bool ScreenTestFixture::settled() {
    // qWaitFor keeps processing events while it polls, and answers false if thirty seconds pass
    // first. All three conditions must hold in the same poll.
    return QTest::qWaitFor(
        [] {
            OperationQueue& queue = SPWSession::sharedInstance()->handlerQueue();
            return queue.executingCount() == 0 && queue.waitingCount() == 0 &&
                   !ScreenCheck::progressShowing();
        },
        30000); // a screen's requests and paints, under the sanitizers on a busy machine
}
