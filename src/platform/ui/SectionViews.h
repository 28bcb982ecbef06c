#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

// The header or footer views a list has in view, by section. Unlike its cells they may be any
// widget a delegate made, so the list says how one goes back when its section leaves the view.
class SectionViews {
public:
    using Recycle = std::function<void(QWidget* view)>;

    // nullptr when the section's view is not in view.
    QWidget* view(int section) const;
    // Where a section coming into view keeps its view; empty until the list makes one.
    QPointer<QWidget>& slot(int section) { return m_views[section]; }
    // Recycles the views of the sections not kept.
    void keepOnly(const std::set<int>& sections, const Recycle& recycle);
    // Before a reload: every view is recycled.
    void recycleAll(const Recycle& recycle);

private:
    std::map<int, QPointer<QWidget>> m_views;
};
