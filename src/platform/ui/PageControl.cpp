/*
 * Stores the page count, the current page and two tints, and repaints on each change. paintEvent
 * draws the dots from these values and the widget's size alone.
 */
#include "platform/ui/PageControl.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr qreal Dot = 7;
constexpr qreal Gap = 9;
} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageControl::setNumberOfPages(int pages) {
    m_pages = std::max(0, pages);
    // Re-clamps the current page to the new count: going from 5 pages on page 4 down to 3 pages
    // leaves page 2.
    setCurrentPage(m_current);
    update();
}

void PageControl::setCurrentPage(int page) {
    m_current = m_pages == 0 ? 0 : std::clamp(page, 0, m_pages - 1);
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    m_currentTint = color;
    update();
}

void PageControl::paintEvent(QPaintEvent*) {
    if (m_pages == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Row width for 3 pages is 3×7 + 2×9 = 39, and halving the spare width centres it.
    const qreal row = m_pages * Dot + (m_pages - 1) * Gap;
    qreal left = (width() - row) / 2;
    const qreal top = (height() - Dot) / 2;
    for (int page = 0; page < m_pages; ++page) {
        painter.setBrush(page == m_current ? m_currentTint : m_tint);
        painter.drawEllipse(QRectF(left, top, Dot, Dot));
        left += Dot + Gap;
    }
}
