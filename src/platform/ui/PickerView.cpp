/*
 * Draws each component as a column of row titles centred on its selected row. Row counts come from
 * the data source only in the reload methods. Mouse drags, taps and wheel steps all go through
 * pickRow, so each choice the user makes reaches the delegate. Each picker joins a static list
 * when it is built and leaves it when destroyed, and visiblePickers filters that list. Widths, row
 * heights, titles and fonts are asked of the delegate on each paint, with defaults when it is
 * unset or answers AutomaticDimension.
 */
#include "platform/ui/PickerView.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
QList<PickerView*>& allPickers() {
    // Pickers join in the order they are built, which gives visiblePickers its oldest-first order.
    static QList<PickerView*> pickers;
    return pickers;
}
} // namespace

PickerView::PickerView(QWidget* parent)
    : QWidget(parent) {
    allPickers().append(this);
}

PickerView::~PickerView() {
    allPickers().removeOne(this);
}

void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    m_dataSource.set(dataSource);
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    m_delegate.set(delegate);
}

void PickerView::setShowsSelectionIndicator(bool shows) {
    m_showsSelectionIndicator = shows;
    update();
}

QString PickerView::titleForRow(int row, int component) const {
    if (!m_delegate || row < 0 || row >= numberOfRows(component))
        return QString();
    // The const_cast is there because delegate methods take a non-const picker.
    return m_delegate->titleForRow(const_cast<PickerView*>(this), row, component);
}

qreal PickerView::rowHeight(int component) const {
    const qreal height = m_delegate
                             ? m_delegate->rowHeight(const_cast<PickerView*>(this), component)
                             : PickerViewDelegate::AutomaticDimension;
    // Any height of zero or below, not only AutomaticDimension, falls back to 40.
    return height > 0 ? height : DefaultRowHeight;
}

qreal PickerView::widthForComponent(int component) const {
    const qreal width =
        m_delegate ? m_delegate->widthForComponent(const_cast<PickerView*>(this), component)
                   : PickerViewDelegate::AutomaticDimension;
    // A width of zero is honoured and gives the wheel no room; only a negative width means equal
    // shares, so 3 wheels in 300 take 100 each.
    if (width >= 0)
        return width;
    return numberOfComponents() > 0 ? qreal(this->width()) / numberOfComponents() : 0;
}

void PickerView::reloadAllComponents() {
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponents(this)) : 0;
    // Wheels that remain keep their counts and selections. New wheels are padded with row 0, and
    // the resize drops the selections of wheels that went away.
    m_rowCounts.resize(count);
    while (m_selected.size() < count)
        m_selected.append(0);
    m_selected.resize(count);
    for (int component = 0; component < count; ++component) {
        // A negative count from the data source counts as an empty wheel.
        m_rowCounts[component] = std::max(0, m_dataSource->numberOfRows(this, component));
        clampSelection(component);
    }
    update();
}

void PickerView::reloadComponent(int component) {
    if (!m_dataSource || component < 0 || component >= numberOfComponents())
        return;
    m_rowCounts[component] = std::max(0, m_dataSource->numberOfRows(this, component));
    clampSelection(component);
    update();
}

void PickerView::clampSelection(int component) {
    const int rows = m_rowCounts[component];
    // A wheel that was empty starts on its first row once it has rows again.
    m_selected[component] = rows == 0 ? -1 : std::clamp(m_selected[component], 0, rows - 1);
}

void PickerView::selectRow(int row, int component, bool animated) {
    Q_UNUSED(animated);
    if (component < 0 || component >= numberOfComponents())
        return;
    // Writes the raw row and then clamps it, so -3 becomes 0 and a row past the end becomes the
    // last one.
    m_selected[component] = row;
    clampSelection(component);
    update();
}

bool PickerView::pickRow(int row, int component) {
    if (numberOfRows(component) == 0)
        return false;
    selectRow(row, component);
    // The delegate gets the clamped row read back, not the row that was asked for.
    if (m_delegate)
        m_delegate->didSelectRow(this, selectedRow(component), component);
    return true;
}

QList<PickerView*> PickerView::visiblePickers() {
    QList<PickerView*> result;
    for (PickerView* picker : allPickers()) {
        // isHidden catches a picker that is itself hidden; isVisibleTo(window) catches a hidden
        // ancestor.
        if (!picker->isHidden() && picker->isVisibleTo(picker->window()))
            result.append(picker);
    }
    return result;
}

qreal PickerView::componentLeft(int component) const {
    qreal x = 0;
    for (int c = 0; c < component; ++c)
        x += widthForComponent(c);
    return x;
}

// Walks the running right edge of the wheels. An x past the last wheel gives -1, and a negative x
// lands in wheel 0 when that wheel has width.
int PickerView::componentAt(qreal x) const {
    qreal left = 0;
    for (int c = 0; c < numberOfComponents(); ++c) {
        left += widthForComponent(c);
        if (x < left)
            return c;
    }
    return -1;
}

void PickerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal middle = height() / 2.0;
    const QFont systemFont = painter.font();
    for (int c = 0; c < numberOfComponents(); ++c) {
        QFont font = systemFont;
        const QString family = m_delegate ? m_delegate->fontFamilyForComponent(this, c) : QString();
        // An unknown family name keeps the system face.
        if (!family.isEmpty() && QFontDatabase::hasFamily(family))
            font.setFamily(family);
        font.setPixelSize(20);
        const qreal rowH = rowHeight(c);
        const qreal left = componentLeft(c);
        const qreal colW = widthForComponent(c);
        const int selected = selectedRow(c);
        // Only the wheel being dragged follows the finger's offset.
        const qreal shift = c == m_dragComponent ? m_dragDelta : 0;
        for (int row = 0; row < numberOfRows(c); ++row) {
            // Row centres are spaced one row height apart from the middle: with 40-high rows and
            // row 3 selected, row 5 sits 80 below the middle.
            const qreal centreY = middle + (row - selected) * rowH + shift;
            // Rows lying more than one row beyond either edge are not drawn.
            if (centreY < -rowH || centreY > height() + rowH)
                continue;
            // Rows fade and shrink towards the wheel's edges, as on a drum.
            const qreal distance = std::min(1.0, std::abs(centreY - middle) / (height() / 2.0));
            const QRectF rect(left, centreY - rowH / 2.0, colW, rowH);
            painter.setOpacity(1.0 - 0.7 * distance);
            // Only the row inside the middle band gets the dark pen.
            painter.setPen(std::abs(centreY - middle) < rowH / 2.0 ? QColor(20, 20, 20)
                                                                   : QColor(110, 110, 110));
            // A title wider than its wheel shrinks to fit it rather than being cut.
            const QString title = titleForRow(row, c);
            const qreal room = colW - 8;
            const qreal natural = QFontMetricsF(font).horizontalAdvance(title);
            QFont fitted = font;
            if (natural > room && room > 0)
                fitted.setPixelSize(std::max(11, int(font.pixelSize() * room / natural)));
            painter.setFont(fitted);
            painter.drawText(rect, Qt::AlignCenter, title);
        }
    }
    painter.setOpacity(1.0);
    if (m_showsSelectionIndicator && numberOfComponents() > 0) {
        // The indicator uses the first wheel's row height across all the wheels.
        const qreal rowH = rowHeight(0);
        painter.setPen(QPen(QColor(200, 200, 204), 1.0));
        painter.drawLine(QPointF(0, middle - rowH / 2.0), QPointF(width(), middle - rowH / 2.0));
        painter.drawLine(QPointF(0, middle + rowH / 2.0), QPointF(width(), middle + rowH / 2.0));
    }
}

void PickerView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press outside any wheel gives -1, so the move and release events pass on to QWidget.
    m_dragComponent = componentAt(event->position().x());
    m_dragStartY = event->position().y();
    m_dragDelta = 0;
}

void PickerView::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragComponent < 0)
        return QWidget::mouseMoveEvent(event);
    m_dragDelta = event->position().y() - m_dragStartY;
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragComponent < 0)
        return QWidget::mouseReleaseEvent(event);
    const int component = m_dragComponent;
    const qreal rowH = rowHeight(component);
    int target = selectedRow(component);
    // A move under 4 pixels counts as a tap.
    if (std::abs(m_dragDelta) >= 4) {
        // Dragging down moves to earlier rows: +85 pixels over 40-high rows rounds to 2, so row 5
        // goes to row 3.
        target -= int(std::lround(m_dragDelta / rowH));
    } else {
        // A tap on a row above or below the middle brings that row to rest.
        const qreal fromMiddle = event->position().y() - height() / 2.0;
        // A tap 50 below the middle with 40-high rows moves one row on, since 1.25 rounds to 1.
        target += int(std::lround(fromMiddle / rowH));
    }
    // The drag state is cleared before pickRow, so the repaint draws the wheel without the shift.
    m_dragComponent = -1;
    m_dragDelta = 0;
    // pickRow clamps, so a drag past either end stops at the first or last row; on an empty wheel
    // nothing happens.
    pickRow(target, component);
    update();
}

void PickerView::wheelEvent(QWheelEvent* event) {
    const int component = componentAt(event->position().x());
    // One notch is 120 eighths of a degree; a smaller delta truncates to 0 steps and passes on to
    // QWidget.
    const int steps = event->angleDelta().y() / 120;
    if (component < 0 || steps == 0)
        return QWidget::wheelEvent(event);
    // Scrolling up gives positive steps and moves to an earlier row.
    pickRow(selectedRow(component) - steps, component);
}
