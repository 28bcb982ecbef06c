#pragma once

#include "platform/ui/Button.h"

// A day of the week strip: its title has two lines (day of the month over the weekday), each
// centred, which the plain button draws as one left-aligned run.
class SPWWeekDayButton : public Button {
    Q_OBJECT
public:
    explicit SPWWeekDayButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
