#pragma once

#include "platform/ui/TextField.h"

// A field of the phone binding form: its text and cursor keep 10 points from either end.
class SPWBingdingTextField : public TextField {
    Q_OBJECT
public:
    explicit SPWBingdingTextField(QWidget* parent = nullptr);
};
