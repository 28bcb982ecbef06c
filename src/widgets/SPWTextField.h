#pragma once

#include "platform/ui/TextField.h"

// The application's text field: its clear button, shown while editing, uses the app's own
// "delete－common" image.
class SPWTextField : public TextField {
    Q_OBJECT
public:
    explicit SPWTextField(QWidget* parent = nullptr);

    static QString clearImageName();

private:
    void initViews();
};
