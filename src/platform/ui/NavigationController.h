#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

class NavigationBar;

// A stack of screens under a navigation bar. The controller owns the screens on its stack;
// popped screens are deleted later (a screen often pops itself from one of its own handlers).
//
// Appearance callbacks, only while the navigation controller itself is on screen (else they
// wait until it appears, and then only the top screen gets them):
//   push   B over A:   A.viewWillDisappear, B.viewWillAppear, A.viewDidDisappear, B.viewDidAppear
//   pop    B to A:     B.viewWillDisappear, A.viewWillAppear, B.viewDidDisappear, A.viewDidAppear
//   pop to root / setViewControllers: the same with the old and the new top only; screens in
//   between get nothing. viewDidLoad of a pushed screen runs before its viewWillAppear.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController* root = nullptr, QObject* parent = nullptr);
    ~NavigationController() override;

    void pushViewController(ViewController* controller, bool animated);
    // The popped screen (deleted later), or nullptr when only the root is left.
    ViewController* popViewController(bool animated);
    // The popped screens, top first (deleted later).
    QList<ViewController*> popToRootViewController(bool animated);
    QList<ViewController*> popToViewController(ViewController* controller, bool animated);
    // Replaces the whole stack; screens left out are deleted later.
    void setViewControllers(const QList<ViewController*>& controllers, bool animated);

    QList<ViewController*> viewControllers() const;
    ViewController* topViewController() const;

    NavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);

protected:
    QWidget* createView() override;
    void viewCreated() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves from the current stack to `stack`, running the callbacks of the old and new top.
    void transition(const QList<ViewController*>& stack, bool animated);
    void adopt(ViewController* controller);
    void layoutContent();
    void updateBar();
    bool isOnScreen() const;

    QList<QPointer<ViewController>> m_stack;
    NavigationBar* m_bar = nullptr;
    bool m_barHidden = false;
};
