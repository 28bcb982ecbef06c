#pragma once

#include <QLatin1StringView>
#include <span>

class ViewController;

// The app's storyboards: every screen that is created by storyboard and identifier, and every
// segue performed from code, registered in one place. The app registers them at start-up and
// tests that open screens do the same.
class SPWStoryboards {
public:
    static constexpr QLatin1StringView Main{"Main"};
    static constexpr QLatin1StringView Login{"Login"};
    static constexpr QLatin1StringView Leader{"Leader"};
    static constexpr QLatin1StringView Teacher{"Teacher"};
    static constexpr QLatin1StringView Parent{"Parent"};
    // The main storyboard's first screen, the welcome screen.
    static constexpr QLatin1StringView InitialIdentifier{"SPWWelcomeViewController"};

    using Make = ViewController* (*)();
    struct Screen {
        QLatin1StringView storyboard;
        QLatin1StringView identifier;
        Make make;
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
