/*
 * Keeps one guarded widget per section in a map. keepOnly() and recycleAll() hand the views that
 * leave the map to the caller's recycle function; show() makes views that are missing, then
 * reparents, places and shows them.
 */
#include "platform/ui/SectionViews.h"

QWidget* SectionViews::view(int section) const {
    const auto it = m_views.find(section);
    return it == m_views.end() ? nullptr : it->second.data();
}

void SectionViews::keepOnly(const std::set<int>& sections, const Recycle& recycle) {
    std::erase_if(m_views, [&](const auto& entry) {
        if (sections.count(entry.first))
            return false;
        // Recycle may be handed null for an entry whose view was never made or was deleted
        // elsewhere.
        recycle(entry.second);
        return true;
    });
}

void SectionViews::show(const std::set<int>& sections, QWidget* parent, const Make& make,
                        const Frame& frame, bool onTop) {
    for (int section : sections) {
        // operator[] inserts an empty entry. A view deleted elsewhere reads null through QPointer,
        // so it is made again; if make gives none, it is asked again at the next show.
        QPointer<QWidget>& view = m_views[section];
        if (!view)
            view = make(section);
        if (!view)
            continue;
        if (view->parentWidget() != parent)
            view->setParent(parent);
        view->setGeometry(frame(section).toAlignedRect());
        view->show();
        if (onTop)
            view->raise();
    }
}

void SectionViews::recycleAll(const Recycle& recycle) {
    for (const auto& [section, view] : m_views)
        recycle(view);
    m_views.clear();
}
