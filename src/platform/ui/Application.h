#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class ViewController;
class Window;

// The process-wide application object beside QApplication: the window and its root screen, the
// app's delegate (reachable from everywhere, as screens reach the app delegate on the phone),
// the opening of outside URLs (phone calls, store pages), and the event filters on the
// application (Application.cpp lists them), installed when this object is made. Main thread
// only.
class Application : public QObject {
    Q_OBJECT
public:
    static Application* shared();

    // The app's delegate object; set once at start-up.
    static QObject* delegate();
    static void setDelegate(QObject* delegate);
    template <typename T>
    static T* delegateAs() {
        return qobject_cast<T*>(delegate());
    }

    // Created on first use, of the logical screen size, not yet shown.
    Window* window();
    void makeKeyAndVisible();

    ViewController* rootViewController() const;
    // Replaces the root outright, without animation: the old root gets its disappearance
    // callbacks and its view leaves the window at once; the old screen, with its whole stack
    // and whatever it presented, is deleted later, because the switch often happens inside a
    // handler of that very stack (a reply arriving for one of its screens).
    void setRootViewController(ViewController* controller);

    // Records the URL and answers whether it could be opened (see canOpenURL). Nothing is
    // launched: the app has no phone dialler or store to hand over to here.
    bool openURL(const QUrl& url);
    // "tel", "http", "https" and the store's "itms-apps" by default; tests may change a scheme.
    bool canOpenURL(const QUrl& url) const;
    void setSchemeOpenable(const QString& scheme, bool openable);
    QList<QUrl> openedURLs() const { return m_openedURLs; }

    // Drops the window, root and delegate and forgets the URLs (tests).
    void reset();

Q_SIGNALS:
    void rootViewControllerChanged(ViewController* controller);
    void urlOpened(const QUrl& url);

private:
    Application();
    // Made with the application object, so that the app and every test that drives its window
    // have the same filters before the first press.
    void installEventFilters();

    QPointer<Window> m_window;
    QPointer<ViewController> m_root;
    QPointer<QObject> m_delegate;
    QList<QUrl> m_openedURLs;
    QHash<QString, bool> m_openableSchemes;
};
