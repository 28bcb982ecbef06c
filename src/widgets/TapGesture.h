#pragma once

class TapGestureRecognizer;
class ViewController;

// A tap anywhere on a form screen ends editing (the keyboard goes away). Forms add the
// recogniser when a field begins editing and remove it when editing ends through the return
// key or the form is sent; a tap removes it too. One recogniser per screen, kept on the screen.

// The screen's recogniser, created on first use.
TapGestureRecognizer* tapGesture(ViewController* controller);
// Replaces the stored recogniser; the screen takes ownership.
void setTapGesture(ViewController* controller, TapGestureRecognizer* recognizer);
// Adding it again while attached leaves one recogniser on the view.
void addTapGesture(ViewController* controller);
void removeTapGesture(ViewController* controller);
// Ends editing in the screen's view (the text field resigns and its delegate hears it), then
// removes the recogniser. A tap that landed in the field now editing leaves both as they are:
// the finger moved from one field into the next, whose editing has just begun.
void handleTapGesture(ViewController* controller, TapGestureRecognizer* recognizer);
