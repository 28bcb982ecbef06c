#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <map>
#include <set>

// The header or footer views a list has in view, by section. Unlike its cells they may be any
// widget a delegate made, so the list says how one goes back when its section leaves the view.
class SectionViews {
public:
    using Recycle = std::function<void(QWidget* view)>;
    using Make = std::function<QWidget*(int section)>;
    using Frame = std::function<QRectF(int section)>;

    // nullptr when the section's view is not in view.
    QWidget* view(int section) const;
    // Recycles the views of the sections not kept.
    void keepOnly(const std::set<int>& sections, const Recycle& recycle);
    // Before a reload: every view is recycled.
    void recycleAll(const Recycle& recycle);
    // Shows the views of the sections in view on `parent`, each at its frame (above the cells
    // with `onTop`). A section without a view asks `make`, which may give none.
    void show(const std::set<int>& sections, QWidget* parent, const Make& make, const Frame& frame,
              bool onTop = false);

private:
    std::map<int, QPointer<QWidget>> m_views;
};
