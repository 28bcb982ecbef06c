#pragma once

class TextField;

// Optional behaviour of a text field; every method has a neutral default.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    // false keeps the field from editing: no keyboard, no first responder. Fields that open a
    // picker instead of the keyboard answer false here and show the picker.
    virtual bool shouldBeginEditing(TextField*) { return true; }
    virtual void didBeginEditing(TextField*) {}
    virtual void didEndEditing(TextField*) {}
    // The return key was pressed. true lets the field go on to its next field, or close the
    // keyboard when it has none; false means the delegate has dealt with it.
    virtual bool shouldReturn(TextField*) { return true; }
};
