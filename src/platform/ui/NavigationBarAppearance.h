#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <optional>

// The look of every navigation bar, set once at start-up (the global appearance) and read by a
// bar whenever it paints. A bar's own overrides are kept on the bar.
struct NavigationBarAppearance {
    // Drawn when there is no background image.
    QColor barColor = QColor(77, 201, 227);
    // Stretched over the whole bar, status-bar strip included.
    QPixmap backgroundImage;
    // The hairline under the bar: unset draws the standard thin grey line; a set image is
    // stretched along the bottom edge, and an empty image set on purpose hides the line.
    std::optional<QPixmap> shadowImage;
    // The back button shows this image only, tinted with `tintColor` and cut to the mask's
    // shape when a mask is set.
    QPixmap backIndicatorImage;
    QPixmap backIndicatorMask;
    QColor tintColor = Qt::white;
    QColor titleColor = Qt::white;
    QFont titleFont = defaultTitleFont();
    bool translucent = false;

    static QFont defaultTitleFont();

    // The appearance new bars take.
    static NavigationBarAppearance global();
    static void setGlobal(const NavigationBarAppearance& appearance);
    static void resetGlobal();
};
