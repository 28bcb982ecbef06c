/*
 * Holds one process-wide appearance in a function-local static; global() returns a copy, so bars
 * built before setGlobal() keep their old look.
 */
#include "platform/ui/NavigationBarAppearance.h"

namespace {
NavigationBarAppearance& current() {
    static NavigationBarAppearance appearance;
    return appearance;
}
} // namespace

QFont NavigationBarAppearance::defaultTitleFont() {
    QFont font;
    font.setPixelSize(17);
    font.setBold(true);
    return font;
}

NavigationBarAppearance NavigationBarAppearance::global() {
    return current();
}

void NavigationBarAppearance::setGlobal(const NavigationBarAppearance& appearance) {
    current() = appearance;
}

void NavigationBarAppearance::resetGlobal() {
    current() = NavigationBarAppearance();
}
