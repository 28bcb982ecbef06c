#pragma once

#include <QColor>
#include <QString>

class Button;
class Label;
class QWidget;
class SPWFormCell;
class SPWTextField;
class TableViewController;

// The parts the two invitation-code entries (teacher's and parent's) build alike.
namespace SPWInviteCodeForm {

// The code row: the field, and the check button at its end.
SPWFormCell* makeCodeRow(const QString& placeholder, SPWTextField** field, Button** checkButton);
// A row whose field opens a picker: the field with an arrow at the row's end.
SPWFormCell* makePickerRow(const QString& title, const QString& placeholder, SPWTextField** field);
// A row of one line of text across the row.
SPWFormCell* makeLineRow(Label** line, const QColor& color, int pixelSize = 15);

// The footer under the form: an optional hint, then the chain's flag and change-identity panel
// (both hidden until the screen shows them in the chain).
struct Footer {
    Label* tips = nullptr;
    Label* changeFlag = nullptr;
    QWidget* changeIdentify = nullptr;
};
Footer addFooter(TableViewController* screen, const QString& tips, const QString& changeFlag);

} // namespace SPWInviteCodeForm
