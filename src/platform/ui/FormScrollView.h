#pragma once

#include "platform/ui/ScrollView.h"

// A form that scrolls: a vertical scroll view whose content is sized to the widgets placed on
// it, and which keeps the field being edited in sight above the on-screen keyboard.
//
// Place the form's widgets on contentView() and call fitContentSize() after adding some by
// hand (the form page builder does it for its own parts). While the keyboard shows (its
// notifications, see Keyboard) the bottom inset grows by the part of the view it covers, so the
// form scrolls to its very end above it; when a text field inside begins editing, or the
// keyboard comes up over one that edits, the view scrolls just enough to show that field with a
// margin. When the keyboard goes the inset goes with it.
class FormScrollView : public ScrollView {
    Q_OBJECT
public:
    // Space kept below the lowest widget and around a field scrolled into sight.
    static constexpr int Margin = 16;

    explicit FormScrollView(QWidget* parent = nullptr);
    ~FormScrollView() override;

    // The content's height: down to the lowest widget on it plus the margin, at least the view.
    void fitContentSize();
    // Scrolls so that `widget` (on the content) lies in the part of the view the keyboard
    // leaves free; does nothing when it already does.
    void scrollToVisible(const QWidget* widget);
    // The height at the bottom that the keyboard covers now, in points.
    qreal keyboardOverlap() const { return m_keyboardOverlap; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void keyboardChanged(const QRectF& keyboardFrame, bool shown);
    void keepOffsetInRange();

    qreal m_keyboardOverlap = 0;
};
