#pragma once

#include "platform/ui/ScrollView.h"

class KeyboardAvoider;

// A form that scrolls: a vertical scroll view whose content is sized to the widgets placed on
// it, and which keeps the field being edited in sight above the on-screen keyboard
// (KeyboardAvoider).
//
// Place the form's widgets on contentView() and call fitContentSize() after adding some by
// hand (the form page builder does it for its own parts; showing the view does it too).
class FormScrollView : public ScrollView {
    Q_OBJECT
public:
    // Space kept below the lowest widget.
    static constexpr int Margin = 16;

    explicit FormScrollView(QWidget* parent = nullptr);
    ~FormScrollView() override;

    // The content's height: down to the lowest widget on it plus the margin, at least the view.
    void fitContentSize();
    KeyboardAvoider* keyboardAvoider() const { return m_avoider; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KeyboardAvoider* m_avoider;
};
