#pragma once

#include <QColor>

// The design's colours, named by the part they play on screen. Each is a constant value
// (QColor's constructor is constexpr), so none of them runs code before main. A colour only one
// screen uses stays a named constant of that screen.

// Buttons, bars, the week strip, crop frames, selected options, accents.
inline constexpr QColor SPWMainColor{77, 201, 227};
// The page and filler grey behind forms, lists and section headers.
inline constexpr QColor SPWPageGrey{247, 248, 247};

// Texts, from the darkest.
inline constexpr QColor SPWDarkText{51, 51, 51};
inline constexpr QColor SPWMidText{102, 102, 102};
// The phone's standard grey: notes and unselected titles.
inline constexpr QColor SPWSystemGrey{128, 128, 128};
// Captions, hints, times and notices.
inline constexpr QColor SPWGreyText{153, 153, 153};
inline constexpr QColor SPWLightText{187, 187, 187};

// Lines: the section and row rules, the card edges and hairlines, the thin separators.
inline constexpr QColor SPWLineGrey{238, 238, 238};
inline constexpr QColor SPWEdgeGrey{221, 221, 221};
inline constexpr QColor SPWSeparatorGrey{246, 246, 246};

// The figures of the leave counters and the ratings, and a child with a fever among them.
inline constexpr QColor SPWFigureOrange{255, 183, 51};
inline constexpr QColor SPWFeverRed{255, 25, 19};
// The homes' invitation buttons: the director's title, the teacher's border.
inline constexpr QColor SPWInvitationBlue{59, 185, 211};

// A palette colour at another opacity (0 to 255).
inline QColor spw_withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}
