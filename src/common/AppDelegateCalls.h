#pragma once

#include <QtPlugin>

// What screens and widgets ask of the application delegate. The delegate lives in the layer
// above them, so they reach it through this interface, which it implements, rather than by
// include or by a method's name at run time: a misspelt call does not compile.
//
//   if (AppDelegateCalls* app = AppDelegateCalls::shared())
//       app->enterMainViewController();
class AppDelegateCalls {
public:
    virtual ~AppDelegateCalls() = default;

    // The delegate of the running app (Application::delegate()), or nullptr when there is none
    // or it offers nothing of this.
    static AppDelegateCalls* shared();

    // The home of the logged-in user's identity becomes the window's root.
    virtual void enterMainViewController() = 0;
    // The login navigation becomes the window's root.
    virtual void enterLoginViewController() = 0;
    // Whether the root is the login navigation, that is the user has no home yet.
    virtual bool isRootViewControllerIsLogin() const = 0;
    // Whether the app was opened by tapping a notification.
    virtual bool isEnterByClickNotification() const = 0;
    // While a login travels: loads what the home of the logged-in user's identity draws first
    // (its faces), so that the home does not load it once its replies are in.
    virtual void prepareMainViewController() {}
};

#define AppDelegateCalls_iid "org.sproutway.AppDelegateCalls"
Q_DECLARE_INTERFACE(AppDelegateCalls, AppDelegateCalls_iid)
