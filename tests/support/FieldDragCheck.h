#pragma once

#include <QString>

class ScrollView;
class TextField;

// A mouse drag in a scrolling form, as a person makes it: across the field being typed in it
// selects (the form stays where it is and no drag of it begins); from another field, not being
// edited, it moves the form, and the typed field goes on being edited with nothing selected in
// the other.
namespace FieldDragCheck {

// Taps `typed` to begin editing it, drags across it from its left edge to its right and expects
// `text`, its whole text, selected; then drags up from the middle of `idle`. Answers false with
// the reason in `failure` (for QVERIFY2).
bool selectsOnlyInTheFieldBeingEdited(ScrollView* form, TextField* typed, TextField* idle,
                                      const QString& text, QString* failure);

} // namespace FieldDragCheck
