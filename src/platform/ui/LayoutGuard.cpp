/*
 * Tracks whether a list layout pass runs, so reentrant reloads and layout requests only set flags
 * instead of acting. nextPass drives the pass loop, hold() marks outside steps as in-layout, and
 * takeDeferredReload hands back a reload once passes end.
 */
#include "platform/ui/LayoutGuard.h"

#include "platform/ui/ScrollView.h"

bool LayoutGuard::deferReload() {
    if (m_inLayout)
        m_reloadPending = true;
    return m_inLayout;
}

bool LayoutGuard::deferLayout() {
    if (m_inLayout)
        m_layoutAgain = true;
    return m_inLayout;
}

void LayoutGuard::hold(const std::function<void()>& step) {
    const bool wasInLayout = m_inLayout;
    m_inLayout = true;
    step();
    // Restoring the earlier flag lets hold() nest inside a pass without ending it.
    m_inLayout = wasInLayout;
}

bool LayoutGuard::nextPass() {
    if (m_passes < 0) {
        m_passes = 0;
        m_inLayout = true;
    } else if (!m_layoutAgain || m_reloadPending || ++m_passes >= MaxPasses) {
        m_passes = -1;
        m_inLayout = false;
        return false;
    }
    m_layoutAgain = false;
    return true;
}

bool LayoutGuard::takeDeferredReload() {
    const bool pending = m_reloadPending;
    m_reloadPending = false;
    return pending;
}

void LayoutGuard::pullOffsetIntoRange(ScrollView& view) {
    const QPointF high = view.maximumContentOffset();
    // Only an offset past the maximum is pulled back; while dragging it stays where the finger put
    // it.
    if (!view.isDragging() && view.contentOffset().y() > high.y())
        view.setContentOffset(QPointF(view.contentOffset().x(), high.y()));
}
