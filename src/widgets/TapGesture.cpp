#include "widgets/TapGesture.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

namespace {
const char* const RecognizerProperty = "spw_tapGesture";

bool contains(const QWidget* outer, const QWidget* inner) {
    return outer && inner && (outer == inner || outer->isAncestorOf(inner));
}
} // namespace

TapGestureRecognizer* tapGesture(ViewController* controller) {
    auto* stored = qvariant_cast<QObject*>(controller->property(RecognizerProperty));
    if (auto* recognizer = qobject_cast<TapGestureRecognizer*>(stored))
        return recognizer;
    QPointer<ViewController> guarded(controller);
    auto* created = new TapGestureRecognizer([guarded](TapGestureRecognizer* recognizer) {
        if (guarded)
            handleTapGesture(guarded, recognizer);
    });
    setTapGesture(controller, created);
    return created;
}

void setTapGesture(ViewController* controller, TapGestureRecognizer* recognizer) {
    if (recognizer)
        recognizer->setParent(controller);
    controller->setProperty(RecognizerProperty, QVariant::fromValue<QObject*>(recognizer));
}

void addTapGesture(ViewController* controller) {
    tapGesture(controller)->attach(controller->view());
}

void removeTapGesture(ViewController* controller) {
    tapGesture(controller)->detach();
}

void handleTapGesture(ViewController* controller, TapGestureRecognizer* recognizer) {
    QWidget* view = controller->view();
    // Qt focus beside the text fields' own bookkeeping: a text view.
    QPointer<QWidget> focused = view->window()->focusWidget();
    if (!contains(view, focused))
        focused = nullptr;
    // A tap that landed in the field now editing (the finger went from one field into the
    // next, or tapped the clear button) is editing, not the end of it.
    const QPoint at = recognizer ? recognizer->location() : QPoint(-1, -1);
    QWidget* tapped = view->rect().contains(at) ? view->childAt(at) : nullptr;
    if (contains(TextField::firstResponder(), tapped) || contains(focused, tapped))
        return;
    QPointer<ViewController> guarded(controller);
    // Through the field, so that it stops being the first responder and its delegate hears of it.
    TextField::endEditing(view);
    if (focused)
        focused->clearFocus();
    if (guarded)
        removeTapGesture(controller);
}
