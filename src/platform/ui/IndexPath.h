#pragma once

#include <QDebug>
#include <QMetaType>
#include <compare>

// A row or item of a sectioned list.
struct IndexPath {
    int section = 0;
    int row = 0;

    // Collections call their position an item; it is the same number.
    int item() const { return row; }

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
    friend bool operator==(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& path, size_t seed = 0) {
    return qHashMulti(seed, path.section, path.row);
}

inline QDebug operator<<(QDebug debug, const IndexPath& path) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "IndexPath(" << path.section << ", " << path.row << ")";
    return debug;
}

Q_DECLARE_METATYPE(IndexPath)
