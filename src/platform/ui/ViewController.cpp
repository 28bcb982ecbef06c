/*
 * Manages a screen's lazily created view and its appearance state, and presents, dismisses and
 * segues between screens. Presenting links two controllers through m_presented and m_presenting
 * and drives both through begin/endAppearanceTransition(), whose state makes repeated calls
 * harmless. Completions go through Animation::afterDelay, 0.3 seconds when animated and none
 * otherwise.
 */
#include "platform/ui/ViewController.h"

#include <QEvent>

#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenMetrics.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewGeometry.h"
#include "platform/ui/Window.h"

namespace {
constexpr double transitionSeconds = 0.3;
}

ViewController::ViewController(QObject* parent)
    : QObject(parent) {
}

ViewController::~ViewController() {
    // The view may sit in a window or a container; it goes with its screen.
    delete m_view.data();
}

QWidget* ViewController::view() {
    // m_loadingView stops a createView() that calls view() itself from starting a second load;
    // that inner call gets the still-empty pointer.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        QWidget* created = createView();
        if (!created)
            created = ViewController::createView();
        m_view = created;
        m_loadingView = false;
        created->installEventFilter(this);
        viewCreated();
        viewDidLoad();
    }
    return m_view;
}

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_view)
        viewDidLayoutSubviews();
    return QObject::eventFilter(watched, event);
}

QWidget* ViewController::createView() {
    auto* view = new QWidget;
    setUpPage(view, Qt::white);
    return view;
}

void ViewController::setUpPage(QWidget* view, const QColor& background) const {
    // The page is named after the controller's runtime class, so each screen's root widget can be
    // found by that name.
    view->setObjectName(QString::fromLatin1(metaObject()->className()));
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, background);
    view->setPalette(palette);
    view->resize(ScreenMetrics::size().toSize());
}

void ViewController::setTitle(const QString& title) {
    m_title = title;
    navigationItem()->setTitle(title);
}

NavigationItem* ViewController::navigationItem() {
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

NavigationController* ViewController::navigationController() const {
    // Walks the parent controllers upward and returns the nearest NavigationController, or nullptr
    // once the chain runs out.
    for (ViewController* parent = m_parentViewController; parent;
         parent = parent->m_parentViewController)
        if (auto* navigation = qobject_cast<NavigationController*>(parent))
            return navigation;
    return nullptr;
}

bool ViewController::performSegue(const QString& identifier, const QVariant& sender) {
    const Storyboard::Factory factory = Storyboard::segueDestination(this, identifier);
    if (!factory) {
        SPWLogError(QStringLiteral("No segue \"%1\" from %2")
                        .arg(identifier, QString::fromLatin1(metaObject()->className())));
        return false;
    }
    ViewController* destination = factory();
    if (!destination) {
        SPWLogError(QStringLiteral("Segue \"%1\" produced no screen").arg(identifier));
        return false;
    }
    if (destination->storyboardName().isEmpty())
        destination->setStoryboardName(m_storyboardName);
    prepareForSegue(StoryboardSegue(identifier, this, destination), sender);
    // Inside a navigation stack the destination is pushed; otherwise it is presented over this
    // screen.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(destination, true);
    else
        presentViewController(destination, true);
    return true;
}

void ViewController::prepareForSegue(const StoryboardSegue& segue, const QVariant& sender) {
    Q_UNUSED(segue);
    Q_UNUSED(sender);
}

void ViewController::pushScreen(ViewController* screen) {
    if (!screen)
        return;
    // Without a navigation controller the screen is not shown; it is deleted rather than leaked.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void ViewController::presentViewController(ViewController* controller, bool animated,
                                           std::function<void()> completion) {
    // A null controller or this one is ignored, and only one screen can be presented at a time.
    if (!controller || controller == this)
        return;
    if (m_presented) {
        SPWLogError(QStringLiteral("%1 already presents a screen")
                        .arg(QString::fromLatin1(metaObject()->className())));
        return;
    }
    // The presented view covers this view's window when the view is loaded and lies inside another
    // top-level widget; otherwise it covers the application's window.
    QWidget* host = isViewLoaded() && view()->window() != view()
                        ? view()->window()
                        : static_cast<QWidget*>(Application::shared()->window());
    m_lastTransitionAnimated = animated;
    m_presented = controller;
    controller->m_presenting = this;
    // Parenting the presented controller to this one means it is deleted along with its presenter.
    controller->setParent(this);

    // Only a presenter that has fully appeared gets disappear callbacks. The presented
    // controller's begin and end calls wrap the showing of its view.
    const bool onScreen = m_appearance == Appearance::Appeared;
    if (onScreen)
        beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    QWidget* presentedView = controller->view();
    presentedView->setParent(host);
    // The view fills the host from its top-left corner: a 390×844 host gives the frame
    // 0,0,390,844.
    ViewGeometry::setFrame(presentedView, QRectF(QPointF(0, 0), QSizeF(host->size())));
    presentedView->show();
    presentedView->raise();

    if (onScreen)
        endAppearanceTransition();
    controller->endAppearanceTransition();
    if (completion)
        Animation::afterDelay(animated ? transitionSeconds : 0, std::move(completion), this);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    if (!m_presented) {
        // With nothing presented, the call goes to the presenter, so a presented screen can
        // dismiss itself through this same method.
        if (m_presenting)
            m_presenting->dismissViewController(animated, std::move(completion));
        return;
    }
    ViewController* dismissed = m_presented;
    // Whatever the dismissed screen presented goes with it.
    if (dismissed->m_presented)
        dismissed->dismissViewController(false);
    m_lastTransitionAnimated = animated;
    // The presenter reappears only if the dismissed screen had fully appeared.
    const bool onScreen = dismissed->m_appearance == Appearance::Appeared;
    dismissed->beginAppearanceTransition(false, animated);
    if (onScreen)
        beginAppearanceTransition(true, animated);
    if (dismissed->isViewLoaded())
        dismissed->view()->hide();
    dismissed->endAppearanceTransition();
    if (onScreen)
        endAppearanceTransition();
    m_presented = nullptr;
    dismissed->m_presenting = nullptr;
    // It may be dismissing itself from one of its own handlers.
    dismissed->deleteLater();
    if (completion)
        Animation::afterDelay(animated ? transitionSeconds : 0, std::move(completion), this);
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A second begin in the same direction is ignored, so viewWillAppear runs once per
        // transition.
        if (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
            return;
        view();
        m_appearance = Appearance::Appearing;
        m_transitionAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared)
            return;
        m_appearance = Appearance::Disappearing;
        m_transitionAnimated = animated;
        viewWillDisappear(animated);
    }
}

void ViewController::endAppearanceTransition() {
    // Only a transition that is under way is completed; in a settled state this does nothing. The
    // did-callbacks get the animated flag saved at begin.
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    }
}
