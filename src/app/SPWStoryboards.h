#pragma once

#include <QLatin1StringView>
#include <span>

class ViewController;
struct QMetaObject;

// The app's storyboards: every screen that is created by storyboard and identifier, and every
// segue performed from code, registered in one place. The app registers them at start-up and
// tests that open screens do the same. Code opens a screen of this table by its class,
// `Storyboard::make<T>()`, which finds the screen's row here; only the navigation controllers,
// which the app delegate installs as roots, are asked for by name.
class SPWStoryboards {
public:
    static constexpr QLatin1StringView Main{"Main"};
    static constexpr QLatin1StringView Login{"Login"};
    static constexpr QLatin1StringView Leader{"Leader"};
    static constexpr QLatin1StringView Teacher{"Teacher"};
    static constexpr QLatin1StringView Parent{"Parent"};
    // The main storyboard's first screen, the welcome screen.
    static constexpr QLatin1StringView InitialIdentifier{"SPWWelcomeViewController"};
    // The navigation controllers over the login and the teacher's and the parent's homes.
    static constexpr QLatin1StringView LoginNavigation{"SPWNavigationViewController"};
    static constexpr QLatin1StringView TeacherNavigation{"SPWTeacherNavigationController"};
    static constexpr QLatin1StringView ParentNavigation{"SPWParentNavigationController"};

    using Make = ViewController* (*)();
    struct Screen {
        QLatin1StringView storyboard;
        QLatin1StringView identifier;
        Make make;
        // The class `make` creates, by which the row is found; nullptr for a navigation
        // controller, which is asked for by name.
        const QMetaObject* type;
    };
    struct Segue {
        QLatin1StringView source; // the class name of the screen the segue starts from
        QLatin1StringView identifier;
        Make make; // the destination
    };

    // Idempotent.
    static void registerAll();
    // The one table of each that registration reads.
    static std::span<const Screen> screens();
    static std::span<const Segue> segues();
};
