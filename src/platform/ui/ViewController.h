#pragma once

#include "platform/ui/StoryboardSegue.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class NavigationController;
class NavigationItem;

// A screen: a QObject that owns a lazily created view.
//
// Appearance callbacks are driven by the containers (NavigationController, Application's root
// installation, modal presentation) through beginAppearanceTransition()/
// endAppearanceTransition(), never by Qt show/hide events, so they follow the navigation and
// not the window system. Transitions are immediate: the "will" and "did" callbacks of one
// transition run inside the same call; `animated` is passed on and recorded, nothing moves.
class ViewController : public QObject {
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // Creates the view on first use and then calls viewDidLoad() (exactly once).
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

    QString title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(const QString& title);
    NavigationItem* navigationItem();

    // The nearest navigation controller this screen is in (itself excluded), or nullptr.
    NavigationController* navigationController() const;
    ViewController* parentViewController() const { return m_parentViewController; }

    // The storyboard the screen was created from (empty when created in code).
    QString storyboardName() const { return m_storyboardName; }
    void setStoryboardName(const QString& name) { m_storyboardName = name; }

    // Creates the destination registered for (this screen, identifier), calls
    // prepareForSegue(), then pushes the destination on this screen's navigation controller
    // (or presents it when there is none). Unknown identifier: logs an error, answers false.
    bool performSegue(const QString& identifier, const QVariant& sender = {});
    virtual void prepareForSegue(const StoryboardSegue& segue, const QVariant& sender);
    // Pushes `screen`, animated, on this screen's navigation controller. Without one nothing
    // would ever show or own it, so it is deleted. nullptr does nothing.
    void pushScreen(ViewController* screen);

    // Modal presentation over this screen's window, covering it. The presented screen is
    // owned by this one until it is dismissed, then deleted later. `completion` runs on a later
    // turn of the event loop.
    void presentViewController(ViewController* controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen presented, or, when it presents nothing, this screen from its
    // presenter.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const { return m_presenting; }

    // The `animated` flag of the last transition this controller performed (push, pop, present,
    // dismiss, bar hiding).
    bool lastTransitionAnimated() const { return m_lastTransitionAnimated; }

    Appearance appearance() const { return m_appearance; }
    bool isVisibleOnScreen() const { return m_appearance == Appearance::Appeared; }
    // Containers call these around a transition; repeated calls in the same direction are
    // ignored, so a screen never sees viewWillAppear twice in a row.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Containers set it when they adopt a child.
    void setParentViewController(ViewController* parent) { m_parentViewController = parent; }

protected:
    // Builds the view; the default is an empty white view of the screen's size.
    virtual QWidget* createView();
    // Makes `view` this screen's page: named after the screen's class, of the screen's size,
    // filled with `background`. For createView() of subclasses.
    void setUpPage(QWidget* view, const QColor& background) const;
    // Right after createView(), before viewDidLoad(): containers lay out here so that a
    // subclass's viewDidLoad finds its view in place.
    virtual void viewCreated() {}
    virtual void viewDidLoad() {}
    // Whenever the view changes size once it is built: screens that place their parts by hand
    // lay them out again here.
    virtual void viewDidLayoutSubviews() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }

    void setLastTransitionAnimated(bool animated) { m_lastTransitionAnimated = animated; }

private:
    QPointer<QWidget> m_view;
    bool m_loadingView = false;
    QString m_title;
    NavigationItem* m_navigationItem = nullptr;
    QPointer<ViewController> m_parentViewController;
    QString m_storyboardName;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    bool m_lastTransitionAnimated = false;
};
