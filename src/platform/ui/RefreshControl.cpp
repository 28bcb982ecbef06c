/*
 * Draws a pull-to-refresh ring above a ScrollView's content and turns a release past the threshold
 * into a refresh. Each didScroll repositions the control just above the content's top and sets its
 * opacity from the pull. When a drag ends past the threshold, it enters refreshing, reserves its
 * space through setRefreshInset and emits refreshRequested. endRefreshing clears the inset and
 * scrolls back to rest unless a drag is under way.
 */
#include "platform/ui/RefreshControl.h"

#include "platform/ui/ScrollView.h"

#include <QPainter>
#include <algorithm>

RefreshControl::RefreshControl(ScrollView* scrollView)
    : QWidget(scrollView)
    , m_scrollView(scrollView) {
    // Clicks and touches pass through to the scroll view below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(scrollView->width(), int(DefaultThreshold));
    connect(scrollView, &ScrollView::didScroll, this, &RefreshControl::followScroll);
    connect(scrollView, &ScrollView::didEndDragging, this, &RefreshControl::dragEnded);
    raise();
    followScroll();
}

qreal RefreshControl::pullDistance() const {
    if (!m_scrollView)
        return 0;
    // The refresh inset is taken out, so while refreshing the opened space counts as pull.
    const qreal restingTop =
        -(m_scrollView->adjustedContentInset().top() - m_scrollView->refreshInset());
    return std::max<qreal>(0, restingTop - m_scrollView->contentOffset().y());
}

void RefreshControl::followScroll() {
    if (!m_scrollView)
        return;
    // For example, a 30 px pull against the 60 px threshold gives alpha 0.5.
    m_alpha = m_refreshing ? 1.0 : std::clamp(pullDistance() / m_threshold, 0.0, 1.0);
    const int h = int(m_threshold);
    // The control sits just above the content's top edge: y = -offset - height.
    setGeometry(0, int(-m_scrollView->contentOffset().y()) - h, m_scrollView->width(), h);
    setVisible(m_alpha > 0);
    raise();
    update();
}

void RefreshControl::dragEnded() {
    if (!m_refreshing && pullDistance() >= m_threshold) {
        beginRefreshing();
        Q_EMIT refreshRequested();
    }
}

void RefreshControl::beginRefreshing() {
    if (m_refreshing || !m_scrollView)
        return;
    m_refreshing = true;
    m_scrollView->setRefreshInset(m_threshold);
    followScroll();
}

void RefreshControl::endRefreshing() {
    if (!m_refreshing || !m_scrollView)
        return;
    m_refreshing = false;
    m_scrollView->setRefreshInset(0);
    const QPointF resting = m_scrollView->minimumContentOffset();
    if (!m_scrollView->isDragging() && m_scrollView->contentOffset().y() < resting.y())
        m_scrollView->setContentOffset(QPointF(m_scrollView->contentOffset().x(), resting.y()),
                                       true);
    followScroll();
}

void RefreshControl::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_alpha);
    QPen pen(QColor(142, 142, 147), 2.5);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal side = 22;
    const QRectF circle(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
    // The ring closes as the pull nears the threshold; a small gap remains while refreshing.
    const int span = int((m_refreshing ? 0.85 : 0.85 * m_alpha) * 360 * 16);
    painter.drawArc(circle, 90 * 16, -span);
}

// Compiled here rather than in the shared moc unit, so linking a class pulls in only its own.
