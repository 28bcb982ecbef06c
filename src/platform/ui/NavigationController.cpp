/*
 * Owns a stack of screens held by QPointer, and sends every stack change through transition().
 * transition() adopts the new stack and runs appearance callbacks for the old and new top while
 * this controller is on screen. It then lays out, updates the bar and deletes removed screens
 * later. The container view and bar are built lazily; a resize event filter on the container keeps
 * the top screen sized. This controller's own appearance callbacks are forwarded to the top screen
 * only.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/ViewGeometry.h"

#include <QEvent>

NavigationController::NavigationController(ViewController* root, QObject* parent)
    : ViewController(parent) {
    if (root)
        setViewControllers({root}, false);
}

NavigationController::~NavigationController() = default;

// Screens deleted elsewhere leave null QPointers, which are skipped here, so callers never see a
// dangling entry.
QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> result;
    for (const QPointer<ViewController>& controller : m_stack)
        if (controller)
            result.append(controller);
    return result;
}

ViewController* NavigationController::topViewController() const {
    const QList<ViewController*> stack = viewControllers();
    return stack.isEmpty() ? nullptr : stack.last();
}

// Null, this controller itself, and a screen already on the stack are all rejected; only the
// duplicate case is logged.
void NavigationController::pushViewController(ViewController* controller, bool animated) {
    if (!controller || controller == this)
        return;
    QList<ViewController*> stack = viewControllers();
    if (stack.contains(controller)) {
        SPWLogError(QStringLiteral("Pushing a screen that is already on the stack"));
        return;
    }
    stack.append(controller);
    transition(stack, animated);
}

// With fewer than two screens nothing is popped, so the root always stays.
ViewController* NavigationController::popViewController(bool animated) {
    QList<ViewController*> stack = viewControllers();
    if (stack.size() < 2)
        return nullptr;
    ViewController* popped = stack.takeLast();
    transition(stack, animated);
    return popped;
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated) {
    const QList<ViewController*> stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

// A screen not on the stack gives an empty list. For example, with [A, B, C, D], popping to B
// returns [D, C] and leaves [A, B]. Popping to the current top skips the transition entirely.
QList<ViewController*> NavigationController::popToViewController(ViewController* controller,
                                                                 bool animated) {
    const QList<ViewController*> stack = viewControllers();
    const qsizetype index = stack.indexOf(controller);
    if (index < 0)
        return {};
    QList<ViewController*> popped;
    for (qsizetype i = stack.size() - 1; i > index; --i)
        popped.append(stack.at(i));
    if (!popped.isEmpty())
        transition(stack.mid(0, index + 1), animated);
    return popped;
}

// Drops nulls, this controller itself and duplicates, keeping the first occurrence. An empty list
// empties the stack, and every old screen is then deleted later.
void NavigationController::setViewControllers(const QList<ViewController*>& controllers,
                                              bool animated) {
    QList<ViewController*> stack;
    for (ViewController* controller : controllers)
        if (controller && controller != this && !stack.contains(controller))
            stack.append(controller);
    transition(stack, animated);
}

bool NavigationController::isOnScreen() const {
    return appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
}

// The QObject parent gives ownership to this controller, while the view-controller link is
// separate and is cleared on removal.
void NavigationController::adopt(ViewController* controller) {
    controller->setParent(this);
    controller->setParentViewController(this);
}

// The old stack is read before m_stack is replaced, so removed screens can still be found
// afterwards. Callbacks fire only when the top changes; popping [A, B, C] to root notifies C and
// A, and B gets nothing. Removed screens are hidden, unlinked and deleted later, because the
// caller may be running inside one of them.
void NavigationController::transition(const QList<ViewController*>& stack, bool animated) {
    setLastTransitionAnimated(animated);
    const QList<ViewController*> before = viewControllers();
    ViewController* oldTop = before.isEmpty() ? nullptr : before.last();
    ViewController* newTop = stack.isEmpty() ? nullptr : stack.last();

    m_stack.clear();
    for (ViewController* controller : stack) {
        adopt(controller);
        m_stack.append(controller);
    }

    const bool notify = isOnScreen() && oldTop != newTop;
    // Load the new top's view first so its viewDidLoad precedes every appearance callback.
    if (newTop && isViewLoaded())
        newTop->view();
    if (notify && oldTop)
        oldTop->beginAppearanceTransition(false, animated);
    if (notify && newTop)
        newTop->beginAppearanceTransition(true, animated);

    if (isViewLoaded()) {
        layoutContent();
        updateBar();
    }

    if (notify && oldTop)
        oldTop->endAppearanceTransition();
    if (notify && newTop)
        newTop->endAppearanceTransition();

    for (ViewController* controller : before) {
        if (stack.contains(controller))
            continue;
        if (controller->isViewLoaded())
            controller->view()->hide();
        controller->setParentViewController(nullptr);
        controller->deleteLater();
    }
}

// Calling view() forces the container, and with it m_bar, to exist before it is returned.
NavigationBar* NavigationController::navigationBar() {
    view();
    return m_bar;
}

// The animated flag is recorded even when the hidden state doesn't change.
void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    setLastTransitionAnimated(animated);
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    if (isViewLoaded())
        layoutContent();
}

// The filter on the container routes its resizes to layoutContent(); a back tap always pops
// animated.
QWidget* NavigationController::createView() {
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("NavigationController"));
    container->resize(ScreenMetrics::size().toSize());
    container->installEventFilter(this);
    m_bar = new NavigationBar(container);
    connect(m_bar, &NavigationBar::backTapped, this, [this] { popViewController(true); });
    return container;
}

void NavigationController::viewCreated() {
    layoutContent();
    updateBar();
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        layoutContent();
    return ViewController::eventFilter(watched, event);
}

// Only loaded views and the top screen's view are touched, so screens below never load early. The
// top screen fills the space below the bar: a 375×667 container gives (0, 64, 375, 603). The bar
// is raised last so it stays above the top screen.
void NavigationController::layoutContent() {
    QWidget* container = view();
    if (!container || !m_bar)
        return;
    const qreal width = container->width();
    const qreal height = container->height();
    m_bar->setVisible(!m_barHidden);
    m_bar->setGeometry(0, 0, int(width), NavigationBar::totalHeight);
    const qreal top = m_barHidden ? 0 : NavigationBar::totalHeight;
    ViewController* topController = topViewController();
    for (ViewController* controller : viewControllers()) {
        if (!controller->isViewLoaded() && controller != topController)
            continue;
        QWidget* child = controller->view();
        if (child->parentWidget() != container)
            child->setParent(container);
        if (controller == topController) {
            ViewGeometry::setFrame(child, QRectF(0, top, width, height - top));
            child->show();
            child->raise();
        } else {
            child->hide();
        }
    }
    m_bar->raise();
}

// The bar offers a back button whenever more than one screen is on the stack.
void NavigationController::updateBar() {
    ViewController* top = topViewController();
    m_bar->setTopItem(top ? top->navigationItem() : nullptr, viewControllers().size() > 1);
}

// The layout and bar are refreshed before the top screen hears it is appearing; screens below get
// no callbacks.
void NavigationController::viewWillAppear(bool animated) {
    if (isViewLoaded()) {
        layoutContent();
        updateBar();
    }
    if (ViewController* top = topViewController())
        top->beginAppearanceTransition(true, animated);
}

void NavigationController::viewDidAppear(bool) {
    if (ViewController* top = topViewController())
        top->endAppearanceTransition();
}

void NavigationController::viewWillDisappear(bool animated) {
    if (ViewController* top = topViewController())
        top->beginAppearanceTransition(false, animated);
}

void NavigationController::viewDidDisappear(bool) {
    if (ViewController* top = topViewController())
        top->endAppearanceTransition();
}
