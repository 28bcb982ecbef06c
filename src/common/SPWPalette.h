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
// The texts of a list's cells: times, counts, conditions, menus.
inline constexpr QColor SPWCellText{85, 85, 85};
inline constexpr QColor SPWMidText{102, 102, 102};
// The titles of the floating time-filter buttons over the growth posts.
inline constexpr QColor SPWFilterTitleGrey{122, 122, 122};
// The phone's standard grey: notes and unselected titles.
inline constexpr QColor SPWSystemGrey{128, 128, 128};
// Captions, hints, times and notices.
inline constexpr QColor SPWGreyText{153, 153, 153};
inline constexpr QColor SPWLightText{187, 187, 187};
// A deep shade of the main colour that sets a name off: the school's, the current child's, the
// kindergarten's row, the first parent's notice.
inline constexpr QColor SPWEmphasisText{40, 150, 178};
// The title of a text button while it is pressed (register, forgotten password, the about links).
inline constexpr QColor SPWPressedLinkText{55, 160, 185};
// A button's title while it is disabled (asking for a code, sending an invitation).
inline constexpr QColor SPWDisabledTitle{180, 186, 190};
// A leave nobody has read yet: its state and the teacher's name.
inline constexpr QColor SPWUnreadOrange{255, 138, 76};

// Lines: the section and row rules, the card edges and hairlines, the thin separators (also the
// page of the phone-binding form).
inline constexpr QColor SPWLineGrey{238, 238, 238};
inline constexpr QColor SPWEdgeGrey{221, 221, 221};
inline constexpr QColor SPWSeparatorGrey{246, 246, 246};
// The dividers between the rows of the settings, the centres, the push settings and the forms.
inline constexpr QColor SPWDividerGrey{236, 238, 240};
// The hairlines under a list's rows: relations, life records, the record form.
inline constexpr QColor SPWHairlineGrey{232, 234, 236};
// The dividers inside a form's card (the account forms, the about page).
inline constexpr QColor SPWCardDividerGrey{236, 240, 242};

// The page behind the cards of the register and password-reset forms.
inline constexpr QColor SPWFormBackground{245, 247, 249};
// A row while it is selected.
inline constexpr QColor SPWSelectedRowGrey{217, 217, 217};

// The figures of the leave counters and the ratings, and a child with a fever among them.
inline constexpr QColor SPWFigureOrange{255, 183, 51};
inline constexpr QColor SPWFeverRed{255, 25, 19};
// The homes' invitation buttons: the director's title, the teacher's border.
inline constexpr QColor SPWInvitationBlue{59, 185, 211};

// Black at the opacity a veil needs (0 to 255): over a picture, under a panel.
constexpr QColor spw_veil(int alpha) {
    return {0, 0, 0, alpha};
}
// The veil behind the app's own panels: the pickers, the share sheet.
inline constexpr QColor SPWPanelDimming = spw_veil(153);

// A palette colour at another opacity (0 to 255).
inline QColor spw_withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}
