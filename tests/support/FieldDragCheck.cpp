/*
 * Checks, with Finger's gestures, how drags inside a scrolling form are routed, stopping at the
 * first expectation that is not met.
 */
#include "support/FieldDragCheck.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "support/Finger.h"

#include <QSignalSpy>

namespace {
// Stores the reason only when the caller gave a place for it, and always answers false so a check
// can return it directly.
bool fail(QString* failure, const QString& reason) {
    if (failure)
        *failure = reason;
    return false;
}
} // namespace

namespace FieldDragCheck {

bool selectsOnlyInTheFieldBeingEdited(ScrollView* form, TextField* typed, TextField* idle,
                                      const QString& text, QString* failure) {
    // The spy starts before any gesture, so every drag of the form is counted.
    QSignalSpy dragged(form, &ScrollView::willBeginDragging);
    if (!Finger::tap(typed) || TextField::firstResponder() != typed)
        return fail(failure, QStringLiteral("a tap on the field did not begin its editing"));
    const QPointF rest = form->contentOffset();
    const int middle = typed->height() / 2;
    // From one point in from the left edge at mid-height to the width minus one, e.g. from 1 to 99
    // across a field 100 wide, staying on one line.
    if (!Finger::drag(typed, QPoint(1, middle), QPoint(typed->width() - 2, 0)))
        return fail(failure, QStringLiteral("the drag across the field could not be made"));
    if (typed->selectedText() != text)
        return fail(failure,
                    QStringLiteral("the drag across the field being edited selected \"%1\"")
                        .arg(typed->selectedText()));
    if (dragged.count() != 0 || form->contentOffset() != rest)
        return fail(failure,
                    QStringLiteral("the drag across the field being edited moved the form"));

    if (!Finger::drag(idle, idle->rect().center(), QPoint(0, -80)))
        return fail(failure, QStringLiteral("the drag from the other field could not be made"));
    // Exactly one drag begins: the form's own, started from the idle field.
    if (dragged.count() != 1)
        return fail(failure, QStringLiteral("the drag from a field not being edited did not move "
                                            "the form"));
    if (TextField::firstResponder() != typed)
        return fail(failure, QStringLiteral("the drag from the other field changed the field "
                                            "being edited"));
    if (idle->hasSelectedText())
        return fail(failure, QStringLiteral("the drag from the other field selected in it"));
    return true;
}

} // namespace FieldDragCheck
