#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What tests (and a debugging session) can ask of the alerts and sheets on screen without
// reaching into widgets.
class UiTestHooks {
public:
    struct Popup {
        enum class Kind { Alert, ActionSheet };
        Kind kind;
        QString title;
        QString message;
        QStringList buttonTitles;
    };

    // The alerts and sheets showing, oldest first.
    static QList<Popup> visiblePopups();
    static bool isPopupVisible() { return !visiblePopups().isEmpty(); }
    // Taps a button of the newest alert or sheet; false when none is up or the button is not
    // there.
    static bool tapPopupButton(int index);
    static bool tapPopupButton(const QString& title);
    // Closes every alert, sheet and picker sheet without calling back (test clean-up).
    static void dismissAllPopups();

    struct Picker {
        // The row titles of each wheel and the row each wheel rests on.
        QList<QStringList> columns;
        QList<int> selectedRows;
    };
    // The pickers on screen, oldest first.
    static QList<Picker> visiblePickers();
    // Spins a wheel of the newest picker on screen to a row, as the user does (the picker's
    // delegate hears it); false when no picker is up or the wheel has no rows.
    static bool pickRow(int component, int row);
};
