/*
 * Drives the picker's wheel on top of BottomSheet. The wheel's position is one offset in points,
 * with row r resting at r * rowHeight. Drags move it freely; every other input, and the end of a
 * drag, goes through settle(), which sets the selected row and snaps the offset to it. paintBody()
 * places each row from that offset, and closed() passes the selected row to the done handler only
 * on confirmation.
 */
#include "platform/ui/StringPickerSheet.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr int wheelPadding = 10;
constexpr int sideMargin = 12;
// A press that moves less than this is a tap, not a drag.
constexpr qreal tapSlop = 6;

const QColor bandColor(118, 118, 128, 31);
} // namespace

// The body holds five rows plus padding above and below: 2 * 10 + 5 * 40 = 220.
StringPickerSheet::StringPickerSheet(QString title, QStringList rows, int initialRow,
                                     QWidget* origin)
    : BottomSheet(std::move(title), 2 * wheelPadding + visibleRows * rowHeight, origin)
    , m_rows(std::move(rows)) {
    // With rows {a, b, c} and an initial row of 7, the sheet starts on row 2 at offset 80; without
    // rows the initial and selected row are -1 and the offset is 0.
    m_initialRow = m_rows.isEmpty() ? -1 : qBound(0, initialRow, int(m_rows.size()) - 1);
    m_selectedRow = m_initialRow;
    m_offset = qMax(0, m_selectedRow) * rowHeight;
    setObjectName(QStringLiteral("stringPickerSheet"));
}

bool StringPickerSheet::selectRow(int row) {
    if (row < 0 || row >= m_rows.size())
        return false;
    settle(row);
    return true;
}

void StringPickerSheet::settle(int row) {
    m_selectedRow = row;
    m_offset = qreal(qMax(0, row)) * rowHeight;
    update();
}

void StringPickerSheet::closed(bool confirmed) {
    // Taken into locals before the call, so nothing the handler does to the sheet changes what
    // this call passes on.
    const DoneHandler handler = m_doneHandler;
    const int row = m_selectedRow;
    if (confirmed && handler && row >= 0)
        handler(row);
}

QList<StringPickerSheet*> StringPickerSheet::visibleSheets() {
    return showingOf<StringPickerSheet>();
}

bool StringPickerSheet::pickRow(int row) {
    const QList<StringPickerSheet*> sheets = visibleSheets();
    if (sheets.isEmpty())
        return false;
    // The list runs oldest first, so the newest sheet is the last; done() is reached only when the
    // row exists.
    StringPickerSheet* sheet = sheets.last();
    return sheet->selectRow(row) && sheet->done();
}

bool StringPickerSheet::cancelNewest() {
    return cancelNewestOf<StringPickerSheet>();
}

void StringPickerSheet::dismissAll() {
    dismissAllOf<StringPickerSheet>();
}

QRect StringPickerSheet::wheelRect() const {
    return bodyRect().adjusted(0, wheelPadding, 0, -wheelPadding);
}

int StringPickerSheet::rowForOffset(qreal offset) const {
    if (m_rows.isEmpty())
        return -1;
    // Rounds to the nearest row, halves away from zero: 95 / 40 = 2.375 gives row 2, 100 / 40 =
    // 2.5 gives row 3; offsets past either end clamp to the first or last row.
    return qBound(0, int(std::lround(offset / rowHeight)), int(m_rows.size()) - 1);
}

void StringPickerSheet::paintBody(QPainter& painter, const QRect& body) {
    // The selection band behind the middle row.
    const QRect wheel = wheelRect();
    const qreal middle = wheel.center().y() + 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(bandColor);
    painter.drawRoundedRect(
        QRectF(sideMargin, middle - rowHeight / 2.0, wheel.width() - 2 * sideMargin, rowHeight), 8,
        8);

    // Rows lean away from the middle as on a drum: placed on a circle, squeezed, smaller and
    // lighter the further they turn.
    painter.save();
    painter.setClipRect(body);
    constexpr qreal step = 0.36; // radians between neighbouring rows
    // Since sin(step) * radius = rowHeight, a row one step from the middle lands exactly one row
    // away; further rows close up, two steps away sitting about 75 points off instead of 80.
    const qreal radius = rowHeight / std::sin(step);
    for (int i = 0; i < m_rows.size(); ++i) {
        const qreal distance = (i * rowHeight - m_offset) / rowHeight;
        const qreal angle = distance * step;
        // Rows turned more than 1.35 radians, a little under four rows from the middle, are not
        // drawn.
        if (std::abs(angle) > 1.35)
            continue;
        const qreal y = middle + std::sin(angle) * radius;
        const qreal nearness = qMax(0.0, 1.0 - std::abs(distance));
        // The font grows from 17 to 20 as a row nears the middle; a row one or more rows away
        // stays at 17.
        painter.setFont(SheetChrome::font(17 + int(std::round(3 * nearness))));
        QColor color =
            std::abs(distance) < 0.5 ? SheetChrome::textColor() : SheetChrome::secondaryColor();
        // Opacity is 1.0 in the middle, about 0.93 one row away, and never below 0.2.
        color.setAlphaF(float(qBound(0.2, std::cos(angle) * 1.15 - 0.15, 1.0)));
        painter.setPen(color);
        painter.save();
        painter.translate(0, y);
        painter.scale(1.0, std::cos(angle));
        const QRectF line(sideMargin + 8, -rowHeight / 2.0, wheel.width() - 2 * (sideMargin + 8),
                          rowHeight);
        painter.drawText(
            line, Qt::AlignCenter,
            painter.fontMetrics().elidedText(m_rows.at(i), Qt::ElideRight, int(line.width())));
        painter.restore();
    }
    painter.restore();

    // Soft fades at the wheel's top and bottom edges.
    const int fade = rowHeight + wheelPadding;
    QLinearGradient top(0, wheel.top() - wheelPadding, 0, wheel.top() - wheelPadding + fade);
    top.setColorAt(0, QColor(255, 255, 255, 230));
    top.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(0, wheel.top() - wheelPadding, wheel.width(), fade), top);
    QLinearGradient bottom(0, wheel.bottom() + wheelPadding, 0,
                           wheel.bottom() + wheelPadding - fade);
    bottom.setColorAt(0, QColor(255, 255, 255, 230));
    bottom.setColorAt(1, QColor(255, 255, 255, 0));
    // The + 1 makes up for QRect::bottom() lying one pixel above the rect's lower edge.
    painter.fillRect(QRect(0, wheel.bottom() + wheelPadding - fade + 1, wheel.width(), fade),
                     bottom);
}

void StringPickerSheet::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->position();
    m_pressOffset = m_offset;
    // Only a press inside the wheel can drag it or tap a row; the press point also decides below
    // whether the release may cancel.
    m_pressInWheel = wheelRect().contains(event->position().toPoint());
    m_dragging = false;
}

void StringPickerSheet::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressInWheel || m_rows.isEmpty())
        return;
    const qreal dy = event->position().y() - m_pressAt.y();
    if (!m_dragging && std::abs(dy) < tapSlop)
        return;
    m_dragging = true;
    const qreal lowest = -rowHeight / 2.0;
    const qreal highest = (m_rows.size() - 1) * rowHeight + rowHeight / 2.0;
    // The offset may run half a row past the first or last row before the release settles it back
    // onto a whole row.
    m_offset = qBound(lowest, m_pressOffset - dy, highest);
    update();
}

void StringPickerSheet::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_dragging) {
        m_dragging = false;
        settle(rowForOffset(m_offset));
        return;
    }
    if (m_pressInWheel && wheelRect().contains(at)) {
        if (!m_rows.isEmpty()) {
            // Rows from the middle to the tap, rounded: a tap 45 points below the middle is 1.125
            // rows, so the next row moves to the middle.
            const qreal fromMiddle = (at.y() - (wheelRect().center().y() + 0.5)) / rowHeight;
            settle(rowForOffset(m_offset + std::round(fromMiddle) * rowHeight));
        }
        return;
    }
    // Only a touch that both starts and ends on the dimmed area cancels.
    if (!panelRect().contains(m_pressAt.toPoint()))
        BottomSheet::mouseReleaseEvent(event);
}

void StringPickerSheet::wheelEvent(QWheelEvent* event) {
    if (m_rows.isEmpty())
        return;
    // angleDelta is in eighths of a degree, 120 per ordinary notch; integer division drops the
    // remainder, so a delta under 120 moves nothing. Scrolling up gives positive steps and moves
    // toward the first row.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        settle(rowForOffset(m_offset - steps * rowHeight));
    // Accepted even when nothing moved, so the scroll does not reach the widgets behind the sheet.
    event->accept();
}

void StringPickerSheet::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        // Up on the first row, Down on the last, and either on a sheet without rows (selected row
        // -1) do nothing.
        if (m_selectedRow > 0)
            settle(m_selectedRow - 1);
        break;
    case Qt::Key_Down:
        if (m_selectedRow >= 0 && m_selectedRow + 1 < m_rows.size())
            settle(m_selectedRow + 1);
        break;
    default:
        BottomSheet::keyPressEvent(event);
    }
}
