/*
 * Keeps three process-wide registries: screen factories by (storyboard, identifier), class names
 * pointing at a screen registration, and segue destinations by (source, identifier). instantiate()
 * runs a registered factory and records the storyboard name on the result. instantiateClass() goes
 * through the class registry and checks the created type. segueDestination() searches the source's
 * class chain, then its storyboard. clear() empties all three.
 */
#include "platform/ui/Storyboard.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QMetaObject>

namespace {
using Key = std::pair<QString, QString>;

QHash<Key, Storyboard::Factory>& screens() {
    // Built on first call, so registrations made during static initialisation find it constructed.
    static QHash<Key, Storyboard::Factory> registry;
    return registry;
}

QHash<Key, Storyboard::Factory>& segues() {
    static QHash<Key, Storyboard::Factory> registry;
    return registry;
}

// Class name → the class and the (storyboard, identifier) registered for it.
struct ClassEntry {
    const QMetaObject* type;
    Key pair;
};

QHash<QString, ClassEntry>& classes() {
    static QHash<QString, ClassEntry> registry;
    return registry;
}
} // namespace

void Storyboard::registerViewController(const QString& storyboard, const QString& identifier,
                                        Factory factory, const QMetaObject* type) {
    // Registering the same pair again replaces the factory; registering the same class again
    // points the class at the newer pair.
    screens().insert({storyboard, identifier}, std::move(factory));
    if (type)
        classes().insert(QString::fromLatin1(type->className()), {type, {storyboard, identifier}});
}

ViewController* Storyboard::instantiate(const QString& storyboard, const QString& identifier) {
    // A missing pair yields an empty Factory, which fails the check below.
    const Factory factory = screens().value({storyboard, identifier});
    if (!factory) {
        SPWLogError(
            QStringLiteral("No screen \"%1\" in storyboard \"%2\"").arg(identifier, storyboard));
        return nullptr;
    }
    ViewController* controller = factory();
    if (!controller) {
        SPWLogError(QStringLiteral("Screen \"%1\" of storyboard \"%2\" could not be created")
                        .arg(identifier, storyboard));
        return nullptr;
    }
    // Only a controller that was actually created gets the storyboard name, which
    // segueDestination() later falls back to.
    controller->setStoryboardName(storyboard);
    return controller;
}

ViewController* Storyboard::instantiateClass(QLatin1StringView className) {
    const auto it = classes().constFind(className);
    if (it == classes().constEnd()) {
        SPWLogError(QStringLiteral("No screen of class \"%1\" in any storyboard").arg(className));
        return nullptr;
    }
    const auto& [storyboard, identifier] = it->pair;
    ViewController* controller = instantiate(storyboard, identifier);
    // The result must inherit the registered class; a controller of another type is deleted and
    // nullptr returned.
    if (controller && !controller->metaObject()->inherits(it->type)) {
        SPWLogError(QStringLiteral("Screen \"%1\" of storyboard \"%2\" is no %3")
                        .arg(identifier, storyboard, className));
        delete controller;
        return nullptr;
    }
    return controller;
}

bool Storyboard::contains(const QString& storyboard, const QString& identifier) {
    return screens().contains({storyboard, identifier});
}

void Storyboard::registerSegue(const QString& source, const QString& identifier,
                               Factory destination) {
    segues().insert({source, identifier}, std::move(destination));
}

Storyboard::Factory Storyboard::segueDestination(const ViewController* source,
                                                 const QString& identifier) {
    // Walks from the most derived class upward, so a segue registered on a subclass wins over one
    // on its base. The storyboard name is tried only when no class matches.
    for (const QMetaObject* meta = source->metaObject(); meta; meta = meta->superClass()) {
        auto it = segues().constFind({QString::fromLatin1(meta->className()), identifier});
        if (it != segues().constEnd())
            return *it;
    }
    if (!source->storyboardName().isEmpty())
        return segues().value({source->storyboardName(), identifier});
    // Empty Factory when neither the class chain nor the storyboard has the segue.
    return {};
}

Storyboard::Factory Storyboard::segueDestination(const QString& source, const QString& identifier) {
    return segues().value({source, identifier});
}

void Storyboard::clear() {
    // After clearing, every lookup fails until registrations are made again.
    screens().clear();
    classes().clear();
    segues().clear();
}
