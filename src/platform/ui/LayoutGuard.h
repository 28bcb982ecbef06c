#pragma once

#include <functional>

class ScrollView;

// Keeps a list's layout from starting again inside itself. Placing a cell, resizing the content or
// moving the offset all call back into the list's layoutContent(), and a delegate may reload the
// list while a cell comes into view (a paging screen does). Rebuilding the geometry under a
// running pass would leave it walking stale maps, so while a pass runs a layout request only makes
// the pass run once more and a reload waits until the passes are over:
//
//     while (guard.nextPass()) { ...place what is in view... }
//     if (guard.takeDeferredReload())
//         reloadData();
class LayoutGuard {
public:
    // A cell that changes the layout each time it is placed would otherwise never let it settle.
    static constexpr int MaxPasses = 8;

    bool isLayingOut() const { return m_inLayout; }
    // A pass stops building cells once a reload is waiting: the reload replaces them anyway.
    bool isReloadPending() const { return m_reloadPending; }

    // True while laying out (in a pass or a hold()); the reload is then kept for after the passes
    // and the caller does nothing now.
    bool deferReload();
    // True while laying out; the pass then runs once more and the caller does nothing now.
    bool deferLayout();

    // Runs step as though a pass were running, so that layout requests it causes wait for the
    // next pass instead of running over half-updated state.
    void hold(const std::function<void()>& step);

    // True for the first pass, then again as long as something asked for one, no reload waits and
    // MaxPasses is not reached. Once it answers false the list is no longer laying out.
    bool nextPass();
    // After the passes: whether a reload waited for them (the caller runs it now).
    bool takeDeferredReload();

    // Once the content may have shrunk, an offset past its end comes back to the last one in
    // range, unless a finger holds the content.
    static void pullOffsetIntoRange(ScrollView& view);

private:
    bool m_inLayout = false;
    // Passes run again so far; -1 when no passes are running.
    int m_passes = -1;
    bool m_layoutAgain = false;
    bool m_reloadPending = false;
};
