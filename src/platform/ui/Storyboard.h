#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>

class ViewController;

// Whether class `T` has a row in the app's table of screens. Each such class says so after its
// definition, `STORYBOARD_ROW(T);`, and the table will not compile a row whose class does not:
// `Storyboard::make<T>()` for any other class is a compile error, where it would make nothing at
// run time. (checks/storyboard_names fails on a class that says so without its row.)
template <typename T>
struct StoryboardRow : std::false_type {};
#define STORYBOARD_ROW(Class)                                                                      \
    template <>                                                                                    \
    struct StoryboardRow<Class> : std::true_type {}

// The registry of screens that can be created by name: (storyboard, identifier) → factory, and
// segues: (source, identifier) → destination factory, where the source is a screen class name
// (its own or a base class's Q_OBJECT name) or the storyboard the source came from. A screen
// registered with its class is also found by the class: `make<T>()`, so that code opening a
// screen names it by type and a misspelt storyboard or identifier cannot compile.
//
// Registration is explicit: the app calls its registration function at start-up and tests call
// what they need. (Self-registering statics would be dropped by the linker from a static
// library.)
class Storyboard {
public:
    using Factory = std::function<ViewController*()>;

    // `type`, when given, is the class the factory makes: the pair is then also found by it.
    static void registerViewController(const QString& storyboard, const QString& identifier,
                                       Factory factory, const QMetaObject* type = nullptr);
    // A new screen, remembering its storyboard; nullptr and an error in the log for an
    // unknown pair.
    static ViewController* instantiate(const QString& storyboard, const QString& identifier);
    // A new screen of the pair registered for class `T`, remembering its storyboard; nullptr
    // and an error in the log when no pair is registered for it (the app registers its whole
    // table at start-up; a test, what it needs).
    template <typename T>
    static T* make() {
        static_assert(StoryboardRow<T>::value,
                      "Storyboard::make<T>(): T has no row in the table of screens");
        return qobject_cast<T*>(
            instantiateClass(QLatin1StringView(T::staticMetaObject.className())));
    }
    // The same by the class's name, for code below the screens, which cannot name their type.
    static ViewController* instantiateClass(QLatin1StringView className);
    static bool contains(const QString& storyboard, const QString& identifier);

    static void registerSegue(const QString& source, const QString& identifier,
                              Factory destination);
    // The destination factory for a segue from `source`: its class names from the most derived
    // up, then its storyboard. Empty when none is registered.
    static Factory segueDestination(const ViewController* source, const QString& identifier);
    // The destination factory registered for exactly this source name (no base classes).
    static Factory segueDestination(const QString& source, const QString& identifier);

    // Forgets every registration (tests).
    static void clear();
};
