#include "platform/ui/Application.h"

#include "platform/ui/FocusChain.h"
#include "platform/ui/TouchRouter.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>

namespace {
QHash<QString, bool> defaultSchemes() {
    return {{QStringLiteral("tel"), true},
            {QStringLiteral("http"), true},
            {QStringLiteral("https"), true},
            {QStringLiteral("itms-apps"), true}};
}
} // namespace

Application::Application()
    : m_openableSchemes(defaultSchemes()) {
}

Application* Application::shared() {
    static QPointer<Application> instance;
    if (!instance) {
        instance = new Application;
        instance->setParent(QCoreApplication::instance());
        instance->installEventFilters();
        // Screens and the window must go while QApplication can still tear widgets down;
        // post routines run at the start of its destructor, children of it only at the end.
        qAddPostRoutine([] {
            if (instance)
                instance->reset();
        });
    }
    return instance;
}

// Every event filter on the application, each of which sees every event of every widget before
// the widget does, is put there here or named here:
// - `TouchRouter`: a press that moves as far as the drag distance becomes the drag of the view
//   that scrolls with it;
// - `FocusChain::watchTabs()`: Tab and Shift+Tab in the window move along the fields of the layer
//   on top, and a press tells it where a Tab goes on from;
// - the delegate's wait for the first painted frame (`AfterFirstFrame` in AppDelegate.cpp), which
//   takes itself off once the first frame is painted.
// None of them stops an event another one needs, so their order does not matter.
void Application::installEventFilters() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    app->installEventFilter(new TouchRouter(this));
    FocusChain::watchTabs();
}

QObject* Application::delegate() {
    return shared()->m_delegate;
}

void Application::setDelegate(QObject* delegate) {
    shared()->m_delegate = delegate;
}

Window* Application::window() {
    if (!m_window)
        m_window = new Window;
    return m_window;
}

ViewController* Application::rootViewController() const {
    return m_root;
}

void Application::makeKeyAndVisible() {
    window()->show();
    window()->raise();
    window()->activateWindow();
}

void Application::setRootViewController(ViewController* controller) {
    if (controller == m_root)
        return;
    ViewController* old = m_root;
    Window* host = window();
    if (old) {
        old->beginAppearanceTransition(false, false);
        // Every view of the old stack that sits directly in the window (the root's own and
        // those of presented screens) leaves it now; deletion follows with the screens.
        QList<ViewController*> screens = old->findChildren<ViewController*>();
        screens.prepend(old);
        for (ViewController* screen : screens) {
            if (screen->isViewLoaded() && screen->view()->parentWidget() == host) {
                screen->view()->hide();
                screen->view()->setParent(nullptr);
            }
        }
        old->endAppearanceTransition();
        old->deleteLater();
    }
    m_root = controller;
    if (controller) {
        controller->setParent(this);
        controller->setParentViewController(nullptr);
        controller->beginAppearanceTransition(true, false);
        host->setContentView(controller->view());
        controller->endAppearanceTransition();
    } else {
        host->setContentView(nullptr);
    }
    Q_EMIT rootViewControllerChanged(controller);
}

bool Application::openURL(const QUrl& url) {
    m_openedURLs.append(url);
    Q_EMIT urlOpened(url);
    return canOpenURL(url);
}

bool Application::canOpenURL(const QUrl& url) const {
    return url.isValid() && m_openableSchemes.value(url.scheme().toLower(), false);
}

void Application::setSchemeOpenable(const QString& scheme, bool openable) {
    m_openableSchemes.insert(scheme.toLower(), openable);
}

void Application::reset() {
    if (m_root) {
        m_root->setParent(nullptr);
        delete m_root.data();
    }
    delete m_window.data();
    m_delegate = nullptr;
    m_openedURLs.clear();
    m_openableSchemes = defaultSchemes();
}
