#pragma once

#include "platform/ui/BottomSheet.h"

#include <QStringList>
#include <functional>

// A bottom sheet with a title bar (cancel, title, done) over a wheel of text rows, shown over
// the window of the view it was opened from. show() never blocks. Done reports the selected
// row, cancel (the button, a tap on the dimmed area, Escape) reports nothing; either closes the
// sheet, which then deletes itself. A sheet without rows reports nothing on done either.
//
// The wheel follows a drag, the mouse wheel and the arrow keys and always rests on a whole row;
// a tap on a row other than the middle one brings that row to the middle.
class StringPickerSheet : public BottomSheet {
    Q_OBJECT
public:
    using DoneHandler = std::function<void(int row)>;

    // The initial row is kept within the rows. Without an origin the sheet covers the app window.
    StringPickerSheet(QString title, QStringList rows, int initialRow, QWidget* origin = nullptr);

    QStringList rows() const { return m_rows; }
    int initialRow() const { return m_initialRow; }
    // -1 without rows.
    int selectedRow() const { return m_selectedRow; }
    // Answers false for a row that is not there.
    bool selectRow(int row);

    void setDoneHandler(DoneHandler handler) { m_doneHandler = std::move(handler); }

    // Test hooks: the sheets showing, oldest first; the newest one picks a row and confirms,
    // or cancels. Each answers false when no sheet is up or the row is not there.
    static QList<StringPickerSheet*> visibleSheets();
    static bool pickRow(int row);
    static bool cancelNewest();
    // Closes every sheet without calling back (test clean-up).
    static void dismissAll();

    static constexpr int rowHeight = 40;
    static constexpr int visibleRows = 5;

protected:
    void closed(bool confirmed) override;
    void paintBody(QPainter& painter, const QRect& body) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect wheelRect() const;
    // The row nearest to a wheel offset, kept within the rows.
    int rowForOffset(qreal offset) const;
    void settle(int row);

    QStringList m_rows;
    int m_initialRow = -1;
    int m_selectedRow = -1;
    qreal m_offset = 0; // of the wheel, in points; row r rests at r * rowHeight
    DoneHandler m_doneHandler;

    bool m_dragging = false;
    bool m_pressInWheel = false;
    QPointF m_pressAt;
    qreal m_pressOffset = 0;
};
