#pragma once

#include "platform/ui/IndexPath.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>

// The reuse machinery a list shares: queues of spare cells by reuse identifier with a factory for
// each identifier, and the cells now in view by index path. A list builds cells only for what is
// in view, so a cell that scrolls out goes back to its queue and comes out again for another row.
// Cell is a QWidget; when it has prepareForReuse() that is called before a queued cell is handed
// out, so nothing of its previous row shows. Cells are not owned: they stay children of the list.
template <typename Cell>
class ReusableCellPool {
public:
    using Factory = std::function<Cell*()>;
    // Answers where a visible cell's row moved to, or nothing when the row is gone.
    using PathMapping = std::function<std::optional<IndexPath>(const IndexPath&)>;

    void registerFactory(const QString& identifier, Factory factory) {
        m_factories.insert(identifier, std::move(factory));
    }

    // A queued cell (prepared for reuse), else a new one from the identifier's factory, else
    // nullptr.
    Cell* dequeue(const QString& identifier) {
        QList<Cell*>& queue = m_queues[identifier];
        if (!queue.isEmpty()) {
            Cell* cell = queue.takeLast();
            if constexpr (requires { cell->prepareForReuse(); })
                cell->prepareForReuse();
            return cell;
        }
        const auto factory = m_factories.constFind(identifier);
        return factory != m_factories.constEnd() && *factory ? (*factory)() : nullptr;
    }

    // Hides the cell and queues it under the identifier; without one it is only hidden.
    void recycle(Cell* cell, const QString& identifier) {
        cell->hide();
        if (!identifier.isEmpty())
            m_queues[identifier].append(cell);
    }
    void recycle(Cell* cell) { recycle(cell, cell->reuseIdentifier()); }

    Cell* visibleCell(const IndexPath& path) const {
        const auto it = m_visible.find(path);
        return it == m_visible.end() ? nullptr : it->second;
    }
    std::optional<IndexPath> visiblePath(const Cell* cell) const {
        for (const auto& [path, visible] : m_visible)
            if (visible == cell)
                return path;
        return std::nullopt;
    }
    QList<IndexPath> visiblePaths() const {
        QList<IndexPath> paths;
        for (const auto& entry : m_visible)
            paths.append(entry.first);
        return paths;
    }
    QList<Cell*> visibleCells() const {
        QList<Cell*> cells;
        for (const auto& entry : m_visible)
            cells.append(entry.second);
        return cells;
    }

    // Before a reload: every cell goes back to its queue, and the rows that were in view do not
    // count as coming into view when the next pass shows them again.
    void recycleVisible() {
        for (const auto& [path, cell] : m_visible) {
            m_alreadyDisplayed.insert(path);
            recycle(cell);
        }
        m_visible.clear();
    }

    // After rows were removed: cells whose rows remain move to their new paths and keep counting
    // as displayed; the others go back to their queues.
    void remapVisible(const PathMapping& mapping) {
        std::map<IndexPath, Cell*> kept;
        for (const auto& [path, cell] : m_visible) {
            const std::optional<IndexPath> moved = mapping(path);
            if (!moved) {
                recycle(cell);
                continue;
            }
            kept.emplace(*moved, cell);
            m_alreadyDisplayed.insert(*moved);
        }
        m_visible = std::move(kept);
    }

    // Recycles the visible cells whose paths are not wanted any more.
    void keepOnly(const std::set<IndexPath>& wanted) {
        std::erase_if(m_visible, [&](const auto& entry) {
            if (wanted.count(entry.first))
                return false;
            recycle(entry.second);
            return true;
        });
    }

    // Moves a visible cell to its frame; false when the path has no cell yet.
    bool moveVisible(const IndexPath& path, const QRect& frame) {
        Cell* cell = visibleCell(path);
        if (cell)
            cell->setGeometry(frame);
        return cell != nullptr;
    }

    // Shows a cell the data source handed out for path; true when the row comes into view now
    // rather than coming back after a reload, which is when the list's delegate is told.
    bool show(const IndexPath& path, Cell* cell, QWidget* parent, const QRect& frame,
              bool selected) {
        if (cell->parentWidget() != parent)
            cell->setParent(parent);
        cell->setGeometry(frame);
        cell->setSelected(selected);
        cell->show();
        m_visible.emplace(path, cell);
        return !m_alreadyDisplayed.count(path);
    }

    // At the end of a layout pass the rows shown again after a reload have had their chance.
    void finishPass() { m_alreadyDisplayed.clear(); }

private:
    QHash<QString, QList<Cell*>> m_queues;
    QHash<QString, Factory> m_factories;
    std::map<IndexPath, Cell*> m_visible;
    std::set<IndexPath> m_alreadyDisplayed;
};
