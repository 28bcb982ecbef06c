#pragma once

#include "common/SPWPalette.h"
#include "platform/ui/Button.h"

// The application's main action button: a white title on the main colour, slightly rounded.
class SPWBlueButton : public Button {
    Q_OBJECT
public:
    explicit SPWBlueButton(QWidget* parent = nullptr);

    static QColor mainColor() { return SPWMainColor; }

private:
    void initViews();
};
