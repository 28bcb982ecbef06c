#include "widgets/TapGesture.h"

#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QPointer>

namespace {
const char* const RecognizerProperty = "spw_tapGesture";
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
    Q_UNUSED(recognizer);
    QWidget* view = controller->view();
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == view || view->isAncestorOf(focused)))
        focused->clearFocus();
    removeTapGesture(controller);
}
