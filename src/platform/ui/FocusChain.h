#pragma once

#include <QList>

class QPoint;
class QWidget;

// Tab and Shift+Tab on a form: the fields a person can type into, in the order the screen shows
// them (top to bottom, a row left to right), whatever order the code made them in. Only the
// fields of the layer the user is in count: the screen, sheet or panel that lies on top in the
// window, so a Tab never reaches a field under a presented screen or a popup.
namespace FocusChain {

// The editable, shown fields (`TextField`, `TextView`) of the layer that holds `from` (the top
// layer that has any when `from` is null), in on-screen order.
QList<QWidget*> fields(QWidget* window, QWidget* from = nullptr);

// From now on, Tab and Shift+Tab pressed in the app's window (Window) move along the fields
// instead of Qt's focus chain; once is enough (Application does it when it is made).
void watchTabs();

// Moves editing from `from` (or from nowhere) to the next or previous field, round the ends;
// false when there is no other field to go to.
bool move(QWidget* window, QWidget* from, bool forward);

// With no field editing, Tab goes on from the last touch (a button takes no focus): to the field
// of the touched row ("获取验证码" beside the code field leads into it) or of the next row;
// Shift+Tab to the field before that. `touched` is in window coordinates.
bool moveOnFrom(QWidget* window, const QPoint& touched, bool forward);

} // namespace FocusChain
