#pragma once

#include <QColor>

// The phone's own colours, which its standard controls draw with. Constant values (QColor's
// constructor is constexpr), so none of them runs code before main.
namespace SystemColors {
// The standard tint: the title of a plain button, a bar's items, a chosen picture.
inline constexpr QColor Blue{0, 122, 255};
// Destructive actions and badges.
inline constexpr QColor Red{255, 59, 48};
// The light grey: placeholders and faint hints.
inline constexpr QColor LightGrey{170, 170, 170};
// The background of the standard bars, alerts and sheets.
inline constexpr QColor BarGrey{248, 248, 248};
// Laid over the screen behind a sheet or a popup.
inline constexpr QColor Dimming{0, 0, 0, 102};
// The lines between the buttons of an alert or an action sheet.
inline constexpr QColor Separator{0, 0, 0, 46};
} // namespace SystemColors
