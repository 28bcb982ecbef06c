#pragma once

#include <QObject>
#include <QRectF>

class ScrollView;
class QWidget;

// Keeps the text field being edited inside a scroll view in sight above the on-screen keyboard
// (its notifications, see Keyboard). While the keyboard shows, the view's keyboard inset is the
// part of the view it covers, kept apart from the screen's own bottom inset, so the content can
// scroll to its very end above it; when a text field inside the view begins editing, or the
// keyboard comes up over one that edits, the view scrolls just enough to show that field with a
// margin. When the keyboard goes, its inset goes with it and the screen's stays. Lives as a child
// of its view.
class KeyboardAvoider : public QObject {
    Q_OBJECT
public:
    // Space kept around a field scrolled into sight.
    static constexpr int Margin = 16;

    explicit KeyboardAvoider(ScrollView* view);

    // Scrolls so that `widget` (on the view's content) lies in the part of the view the
    // keyboard leaves free; does nothing when it already does.
    void scrollToVisible(const QWidget* widget);
    // The height at the bottom of the view that the keyboard covers now, in points.
    qreal keyboardOverlap() const { return m_overlap; }

private:
    void keyboardChanged(const QRectF& keyboardFrame, bool shown);
    void keepOffsetInRange();

    ScrollView* m_view;
    qreal m_overlap = 0;
};
