#pragma once

#include <QList>
#include <QString>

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

    struct Screen {
        QString storyboard;
        QString identifier;
    };
    struct Segue {
        QString source; // the class name of the screen the segue starts from
        QString identifier;
    };

    // Idempotent.
    static void registerAll();
    static QList<Screen> screens();
    static QList<Segue> segues();
};
